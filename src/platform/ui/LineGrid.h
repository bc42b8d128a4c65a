#pragma once

#include "LineGridLayout.h"

#include <QTableWidget>

class AutoCompleteComboBox;
class QLineEdit;

// The order-line grid: one row per line, cells of text, edited through two floating editors
// placed over the cell (the item box `cmbItem1` for the item-name column, the text box
// `txtGtext` for the others). A typed key starts an edit with that key already typed, Enter
// starts one as it stands; Enter (or Tab) in an editor writes the cell and moves one cell to the
// right, Escape leaves the cell as it was. An edit ending in a quantity, rate or amount column
// recomputes the row's amount.
//
// Rows and columns of this interface are numbered from 1; the inherited QTableWidget interface
// keeps counting from 0. While the grid or an editor has the keyboard (ownsKeyboard()), the host
// screen's own key handling must stand aside; plain keys never reach the screen's shortcuts.
class LineGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int EmptyRowsBelow = 5;

    explicit LineGrid(const LineGridLayout &layout, QWidget *parent = nullptr);

    const LineGridLayout &lineLayout() const { return m_layout; }

    // Every allowed item name, in list order (name order), for the item box.
    void setItemNames(const QStringList &names);
    void setEditorColours(const QColor &background, const QColor &text);

    // The lines, cells from column 1, and EmptyRowsBelow empty rows under them.
    void setLines(const QList<QStringList> &lines);
    QList<QStringList> rows() const;
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // A row that holds a saved line: its first column holds the line's code.
    bool isExistingLine(int row) const;

    int selectedRow() const { return currentRow() + 1; } // 0 when none
    int selectedColumn() const { return currentColumn() + 1; }
    void selectCell(int row, int column);
    bool removeSelectedRow();

    // The next time the grid receives the focus, the selection goes to row 1, item name.
    void armFirstEntry() { m_firstEntryArmed = true; }
    void disarmFirstEntry() { m_firstEntryArmed = false; }
    bool isFirstEntryArmed() const { return m_firstEntryArmed; }

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    bool isEditing() const { return m_editRow >= 0; }
    // Ends an open edit without writing it.
    void cancelEdit() { endEdit(); }
    bool ownsKeyboard() const;

signals:
    void editingStarted(int row, int column);
    void editingFinished(int row, int column);
    // A value was written into a cell of the row by the user.
    void lineEdited(int row);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();
    void buildEditors();
    void startEdit(const QKeyEvent *typed);
    void acceptEdit(int direction);
    void endEdit();
    void recompute(int row);
    void moveAcross(int direction);
    void placeEditor();
    QWidget *editorFor(int column) const;
    bool handleEditorKey(QKeyEvent *key);

    LineGridLayout m_layout;
    AutoCompleteComboBox *m_itemBox = nullptr;
    QLineEdit *m_textBox = nullptr;
    int m_editRow = -1; // from 0, like the inherited interface; -1 when not editing
    int m_editColumn = -1;
    bool m_editable = true;
    bool m_firstEntryArmed = false;
    bool m_focusFromEditor = false;
};

#pragma once

#include "OrderLinesModel.h"

#include <QTableView>

class AutoCompleteComboBox;
class QLineEdit;

// The order-line grid: the view of an OrderLinesModel, one row per line, edited through two
// floating editors placed over the cell (the item box `cmbItem1` for the item-name column, the
// text box `txtGtext` for the other cells that take typing). A typed key starts an edit with
// that key already typed, Enter starts one as it stands; Enter (or Tab) in an editor hands the
// text to the model and moves one cell to the right, Escape leaves the cell as it was. A text the
// model refuses is explained and the editor stays open. On a cell worked out from the others
// (codes, amounts) Enter just moves on.
//
// Rows and columns of this interface are numbered from 1; the inherited QTableView interface
// keeps counting from 0. While the grid or an editor has the keyboard (ownsKeyboard()), the host
// screen's own key handling must stand aside; plain keys never reach the screen's shortcuts.
class LineGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int EmptyRowsBelow = OrderLinesModel::EmptyRowsBelow;

    explicit LineGrid(OrderLinesModel *lines, QWidget *parent = nullptr);

    OrderLinesModel *lines() const { return m_lines; }
    // The editors over the cells; they follow the grid's own colours whenever those change (a
    // skin dressing the screen).
    void setEditorColours(const QColor &background, const QColor &text);

    int rowCount() const { return m_lines->rowCount(); }
    int columnCount() const { return m_lines->columnCount(); }
    QString cellText(int row, int column) const { return m_lines->cellText(row, column); }
    // As if typed; false when the model refuses the text.
    bool setCellText(int row, int column, const QString &text);
    // A row that holds a saved line: its first column holds the line's code.
    bool isExistingLine(int row) const { return m_lines->line(row).isStored(); }

    int selectedRow() const { return currentIndex().row() + 1; } // 0 when none
    int selectedColumn() const { return currentIndex().column() + 1; }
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
    // Writes an open edit into its cell as Enter does, without moving on; false when the cell
    // refuses the text (the cashier has been told why, and the edit stays open).
    bool finishEdit();
    bool ownsKeyboard() const;

signals:
    void editingStarted(int row, int column);
    void editingFinished(int row, int column);
    // A value was written into a cell of the row by the user.
    void lineEdited(int row);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();
    void buildEditors();
    void chooseRow(int row); // a row's number clicked, from 0
    bool canEditCurrent() const;
    void startEdit(const QKeyEvent *typed);
    void acceptEdit(int direction);
    void endEdit();
    void moveAcross(int direction);
    void placeEditor();
    QWidget *editorFor(int column) const;
    bool handleEditorKey(QKeyEvent *key);
    void editorLostFocus(QWidget *editor, Qt::FocusReason reason);

    OrderLinesModel *m_lines;
    AutoCompleteComboBox *m_itemBox = nullptr;
    QLineEdit *m_textBox = nullptr;
    int m_editRow = -1; // from 0, like the inherited interface; -1 when not editing
    int m_editColumn = -1;
    bool m_editable = true;
    bool m_firstEntryArmed = false;
    bool m_focusFromEditor = false;
    bool m_keyboardAway = false; // an edit waiting for its window to give the keyboard back
};

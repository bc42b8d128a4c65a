#pragma once

#include "DbError.h"
#include "RecordColumn.h"
#include "RecordCursor.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The browse-and-edit screen every master is built on: one record set (adoPrimaryRS) shown
// through boxes bound to its columns (txtFields(n)), a browse mode and an edit mode switched by
// ToggleEditButtons, the command buttons and navigation bar under their documented names, the
// status label, the lookup grid of Search (DataGrid1) and the screen's key table.
//
// A screen sets its differences in Options, binds its boxes, calls openRecords() at the end of
// its constructor, and overrides the few hooks below where it does more.
class RecordEditor : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString codeColumn;       // proposed at Add, a whole number 0..32767; empty: none
        QString nameColumn;       // required; the lookup grid's order; Edit's change mark
        QString uniqueColumn;     // refused when another row holds it; empty: codeColumn
        QString changeMarkColumn; // what Edit marks changed; empty: nameColumn
        bool hasAdd = true;
        bool editMarksChanged = false;      // Update writes the record even when nothing changed
        bool editRemembersPosition = false; // Cancel after Edit goes back to the edited record
        bool deleteFailureDiscards = true;
        bool requeryAfterDeletingLast = false;
        bool showsPosition = true; // lblStatus "Record: n" in browse mode
        bool ctrlSSaves = true;
        bool ctrlAAdds = true;
        bool updateErrorWithNumber = false; // "number  description" instead of the description
        bool hasLookupGrid = true; // Search opens the lookup grid DataGrid1; else it does nothing
    };

    // A drop-down list's rows: it shows displayColumn and stores valueColumn.
    struct LookupList
    {
        QSqlDatabase db;
        QString table;
        QString valueColumn;
        QString displayColumn;
        QString orderBy;
        bool opensOnFocus = true; // the list drops open when the focus reaches it
    };

    struct BoundField
    {
        int index = -1; // txtFields(index); -1 for a drop-down list
        QString column;
        QString caption; // names the box in messages
        QLineEdit *box = nullptr;
        QComboBox *list = nullptr;
        LookupList lookup;
        bool touched = false; // typed into (or picked) since the record was shown
    };

    RecordEditor(const QString &formName,
                 const QString &caption,
                 const Options &options,
                 QWidget *parent = nullptr);
    ~RecordEditor() override;

    RecordCursor *cursor() const { return m_cursor; }
    bool isAdding() const { return m_adding; }
    bool isEditing() const { return m_editing; }
    bool isBrowsing() const { return !m_adding && !m_editing; }
    QLineEdit *field(int index) const;
    QPushButton *button(const QString &name) const;
    std::optional<qint64> rememberedPosition() const { return m_remembered; }

    void ToggleEditButtons(bool browse);

    // The commands, reached by the buttons and the keys.
    virtual void addRecord();
    virtual void editRecord();
    virtual void updateRecord();
    virtual void cancelEdit();
    virtual void deleteRecord();
    virtual void refreshRecords();
    virtual void searchRecords();
    void closeScreen();
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // A row of the lookup grid chosen: it becomes the current record, in code order again.
    void chooseLookupRow();

protected:
    // --- building the screen (in the constructor, before openRecords)
    QLineEdit *addField(int index,
                        const QString &column,
                        const QString &label,
                        const QString &caption = QString());
    // The code box, at the top right beside its label.
    QLineEdit *addCodeField(int index,
                            const QString &column,
                            const QString &label,
                            const QString &caption = QString());
    // A box named txtFields(index) bound to a column, for a screen that lays it out itself.
    QLineEdit *createField(int index, const QString &column, const QString &caption);
    QComboBox *addListField(const QString &objectName,
                            const QString &column,
                            const QString &label,
                            const LookupList &list);
    void bindList(QComboBox *list,
                  const QString &column,
                  const QString &caption,
                  const LookupList &lookup);
    void setEditModeOnly(QWidget *widget);   // shown only while adding or editing
    void setLockedInBrowse(QWidget *widget); // takes input only while adding or editing
    void setBrowseModeOnly(QWidget *widget); // enabled only in browse mode
    void setAlwaysLocked(QLineEdit *box);
    void setRequired(const QString &column);
    QFormLayout *formLayout() const { return m_form; }
    QHBoxLayout *bodyLayout() const { return m_body; }

    // Opens the record set, sets the boxes' lengths, stands on the last record and fills the
    // lists. A failure is shown and leaves the screen without records or record commands.
    bool openRecords(const QSqlDatabase &db, const RecordCursor::Query &query);

    void rememberPosition();
    // Without a record set only Close is left.
    void setRecordCommandsEnabled(bool enabled);
    void showFailure(const DbError &error) const;
    void showRecord();
    void updateStatus();
    // Puts text into a box as if it had been typed.
    void setFieldText(int index, const QString &text);
    void focusCommand(const QString &name);
    const QList<BoundField> &boundFields() const { return m_fields; }
    const Options &options() const { return m_options; }

    // --- hooks
    virtual void afterToggleEditButtons(bool browse);
    virtual QString fieldText(const BoundField &field, const QVariant &value) const;
    // What Update stores for a box's text; FieldInput::kept() leaves the stored value.
    virtual FieldInput fieldInput(const BoundField &field, const QString &text) const;
    virtual void beforeAddNew();
    // After the blank record is added: the code proposal and the focus.
    virtual void prepareNewRecord(const QVariant &proposedCode);
    virtual QWidget *editFocusWidget() const;
    // Before Update takes the boxes into the record; false stops it (the hook has said why).
    virtual bool beforeWrite();
    virtual void afterWrite(bool added);
    virtual QWidget *resizeFocusWidget() const;
    // Keys of the screen's own, seen before the key table; true when handled.
    virtual bool screenKey(QKeyEvent *event);
    // Whether the key table acts on a key meant for this control; a screen's own lists and
    // panels keep their arrow keys and Escape.
    virtual bool keyTableApplies(QWidget *target) const;
    virtual void recordShown();
    // Writes what is pending and closes the record set.
    virtual void unloadRecords();

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *makeButton(const QString &name, const QString &caption);
    void buildLayout(const QString &caption);
    BoundField &bind(QLineEdit *box, int index, const QString &column, const QString &caption);
    void loadLists();
    void listPicked(BoundField &field);
    bool collectChanges();
    bool refuse(const QString &message, const QString &column);
    QString captionOf(const QString &column) const;
    QWidget *widgetOf(const QString &column) const;
    std::optional<qint64> proposedCode();
    bool handleKey(QKeyEvent *event);
    bool press(const QString &name);
    void syncLookupGrid();
    void setTabChain();

    Options m_options;
    RecordCursor *m_cursor;
    QList<BoundField> m_fields;
    QList<QString> m_required;
    QList<QWidget *> m_editModeOnly;
    QList<QWidget *> m_lockedInBrowse;
    QList<QWidget *> m_browseModeOnly;
    QList<QLineEdit *> m_alwaysLocked;
    bool m_adding = false;
    bool m_editing = false;
    bool m_showing = false;
    bool m_syncingGrid = false;
    bool m_unloaded = false;
    std::optional<qint64> m_remembered;

    QLabel *m_heading = nullptr;
    QHBoxLayout *m_top = nullptr;
    QHBoxLayout *m_body = nullptr;
    QFormLayout *m_form = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_status = nullptr;
};

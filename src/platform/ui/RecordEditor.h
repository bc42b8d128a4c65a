#pragma once

#include "DbError.h"
#include "RecordCommandBar.h"
#include "RecordCursor.h"
#include "RecordForm.h"
#include "RecordValidator.h"
#include "UnfinishedWork.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class RecordLookupGrid;

// The browse-and-edit screen every master is built on: one record set (adoPrimaryRS) shown
// through boxes bound to its columns (txtFields(n)), a browse mode and an edit mode switched by
// ToggleEditButtons, the commands of its command table with their buttons and keys, the status
// label and the lookup grid of Search (DataGrid1). The form (RecordForm), the buttons
// (RecordCommandBar) and the checks before a write (RecordValidator) are pieces of their own;
// this class runs the modes and the commands.
//
// A screen sets its differences in Options, binds its boxes, calls openRecords() at the end of
// its constructor, and overrides the few hooks below where it does more.
class RecordEditor : public QWidget, public UnfinishedWork
{
    Q_OBJECT
public:
    struct Options
    {
        QString codeColumn;                 // proposed at Add, a whole number 0..32767; empty: none
        QString nameColumn;                 // required; the lookup grid's order; Edit's change mark
        QString uniqueColumn;               // refused when another row holds it; empty: codeColumn
        QString changeMarkColumn;           // what Edit marks changed; empty: nameColumn
        bool editMarksChanged = false;      // Update writes the record even when nothing changed
        bool editRemembersPosition = false; // Cancel after Edit goes back to the edited record
        bool deleteFailureDiscards = true;
        bool requeryAfterDeletingLast = false;
        bool showsPosition = true;          // lblStatus "Record: n" in browse mode
        bool updateErrorWithNumber = false; // "number  description" instead of the description
        bool hasLookupGrid = true; // Search opens the lookup grid DataGrid1; else it does nothing
    };

    using LookupList = RecordLookupList;
    using BoundField = RecordField;

    RecordEditor(const QString &formName,
                 const QString &caption,
                 const Options &options,
                 QWidget *parent = nullptr);

    RecordCursor *cursor() const { return m_cursor; }
    bool isAdding() const { return m_adding; }
    bool isEditing() const { return m_editing; }
    bool isBrowsing() const { return !m_adding && !m_editing; }
    QLineEdit *field(int index) const { return m_form->field(index); }
    QPushButton *button(const QString &name) const { return m_commands->button(name); }
    const RecordCommands &commandTable() const { return m_commands->table(); }
    std::optional<qint64> rememberedPosition() const { return m_remembered; }

    void ToggleEditButtons(bool browse);

    // A record being added or edited, which closing the screen drops.
    QString unfinishedWork() const override;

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
                        const QString &caption = QString())
    {
        return m_form->addField(index, column, label, caption);
    }
    // The code box, at the top right beside its label.
    QLineEdit *addCodeField(int index,
                            const QString &column,
                            const QString &label,
                            const QString &caption = QString())
    {
        return m_form->addCodeField(index, column, label, caption);
    }
    // A box named txtFields(index) bound to a column, for a screen that lays it out itself.
    QLineEdit *createField(int index, const QString &column, const QString &caption)
    {
        return m_form->createField(index, column, caption);
    }
    QComboBox *addListField(const QString &objectName,
                            const QString &column,
                            const QString &label,
                            const LookupList &list)
    {
        return m_form->addListField(objectName, column, label, list);
    }
    void bindList(QComboBox *list,
                  const QString &column,
                  const QString &caption,
                  const LookupList &lookup)
    {
        m_form->bindList(list, column, caption, lookup);
    }
    // Shown only while adding or editing.
    void setEditModeOnly(QWidget *widget) { m_form->setEditModeOnly(widget); }
    // Takes input only while adding or editing.
    void setLockedInBrowse(QWidget *widget) { m_form->setLockedInBrowse(widget); }
    // Enabled only in browse mode.
    void setBrowseModeOnly(QWidget *widget) { m_form->setBrowseModeOnly(widget); }
    void setAlwaysLocked(QLineEdit *box) { m_form->setAlwaysLocked(box); }
    void setRequired(const QString &column) { m_validator.addRequired(column); }
    QFormLayout *formLayout() const { return m_form->formLayout(); }
    QHBoxLayout *bodyLayout() const { return m_form->body(); }

    // --- the command table: a screen's own commands, a command it lacks, a key it leaves to
    // its boxes. A command of Place::Screen is laid out by the screen (button(name)).
    void addCommand(const RecordCommand &command);
    void removeCommand(const QString &name) { m_commands->remove(name); }
    void removeCommandKey(const QString &name, int key) { m_commands->removeKey(name, key); }

    // Opens the record set, sets the boxes' lengths, stands on the last record and fills the
    // lists. A failure is shown and leaves the screen without records or record commands.
    bool openRecords(const QSqlDatabase &db, const RecordCursor::Query &query);

    void rememberPosition();
    // Back to browse mode on the current record, for a screen whose Update wrote the record by
    // its own means: nothing pending is written.
    void returnToBrowse();
    // Without a record set only Close is left.
    void setRecordCommandsEnabled(bool enabled) { m_commands->setRecordCommandsEnabled(enabled); }
    void showFailure(const DbError &error) const;
    void showRecord();
    void updateStatus();
    // Puts text into a box as if it had been typed.
    void setFieldText(int index, const QString &text) { m_form->setFieldText(index, text); }
    void focusCommand(const QString &name);
    const QList<BoundField> &boundFields() const { return m_form->fields(); }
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
    // Before Delete asks for its confirmation; false stops it (the hook has said why).
    virtual bool beforeDelete();
    virtual QWidget *resizeFocusWidget() const;
    // Keys of the screen's own, seen before the key table; true when handled.
    virtual bool screenKey(QKeyEvent *event);
    // Whether the key table acts on a key meant for this control.
    virtual bool keyTableApplies(QWidget *target) const;
    // Whether the table's keys that move through the records (arrows, Page keys, Home, End) act
    // on a key meant for this control; a screen's own lists and panels keep their moves, while
    // Escape and the Ctrl keys of the table still reach the screen from them.
    virtual bool movementKeysApply(QWidget *target) const;
    virtual void recordShown();
    // Writes what is pending and closes the record set.
    virtual void unloadRecords();

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addStandardCommands();
    bool routeKey(QKeyEvent *event, QWidget *target);
    void listPicked(const BoundField &field);
    bool collectChanges();
    void setTabChain();

    Options m_options;
    RecordCursor *m_cursor;
    RecordValidator m_validator;
    RecordForm *m_form = nullptr;
    RecordCommandBar *m_commands = nullptr;
    RecordLookupGrid *m_grid = nullptr;
    bool m_adding = false;
    bool m_editing = false;
    bool m_unloaded = false;
    std::optional<qint64> m_remembered;
};

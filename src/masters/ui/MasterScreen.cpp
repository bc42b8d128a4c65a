/*
 * Builds a RecordEditor from a MasterDefinition: the code box first, then one box or drop-down
 * list per field in definition order, opened on the definition's table and keyed by its code
 * column. Each field's own check runs after RecordEditor has read the text. Before a write that
 * changes the code, and before a delete, it asks RecordUsage whether another table names the
 * current record, and refuses with a message when one does.
 */
#include "MasterScreen.h"

#include "Command.h"
#include "Dialogs.h"

#include <QLineEdit>

MasterScreen::MasterScreen(const MasterDefinition &definition,
                           const QSqlDatabase &db,
                           QWidget *parent)
    : RecordEditor(definition.formName, definition.caption, definition.options, parent)
    , m_definition(definition)
    , m_db(db)
{
    addCodeField(0, definition.options.codeColumn, definition.codeLabel, definition.codeCaption);
    // A field with a list name becomes a drop-down list and its index is not used; any other field
    // becomes the box at its index.
    for (const MasterField &field : definition.fields) {
        if (!field.listName.isEmpty()) {
            RecordLookupList list{db,
                                  field.listTable,
                                  field.listValueColumn,
                                  field.listDisplayColumn,
                                  field.listDisplayColumn};
            list.noneValue = field.listNoneValue;
            addListField(field.listName, field.column, field.label, list);
            continue;
        }
        QLineEdit *box = addField(field.index, field.column, field.label, field.caption);
        if (field.rightAligned)
            box->setAlignment(Qt::AlignRight);
    }
    RecordCursor::Query query;
    query.table = definition.table;
    // The code is the table's key, and the screen shows the records in its order.
    query.key = definition.options.codeColumn;
    openRecords(db, query);
}

FieldInput MasterScreen::fieldInput(const BoundField &bound, const QString &text) const
{
    const FieldInput input = RecordEditor::fieldInput(bound, text);
    // An invalid reading, or one marked keep, is returned unchanged, so a field's check only ever
    // sees a value that read correctly.
    if (!input.isValid() || input.keep)
        return input;
    for (const MasterField &field : m_definition.fields) {
        // Columns are matched without regard to case. Each matching field's check runs, and the
        // first refusal wins.
        if (!field.check || field.column.compare(bound.column, Qt::CaseInsensitive) != 0)
            continue;
        const QString refusal = field.check(input.value);
        if (!refusal.isEmpty())
            return FieldInput::refused(refusal);
    }
    return input;
}

bool MasterScreen::refusedAsUsed(const QString &ending) const
{
    if (m_definition.usedBy.isEmpty() || !cursor()->hasCurrent())
        return false;
    const QVariant code = cursor()->value(m_definition.options.codeColumn);
    std::optional<QString> user;
    // A failed look-up returns true, so the record is refused whenever its usage could not be
    // checked.
    if (!Command::run([&] { user = RecordUsage::firstUser(m_db, code, m_definition.usedBy); },
                      Command::Form::DescriptionOnly))
        return true;
    if (!user)
        return false;
    const QString name = cursor()->value(m_definition.options.nameColumn).toString().trimmed();
    Dialogs::message(
        QStringLiteral("%1 %2 is used by %3%4").arg(m_definition.recordNoun, name, *user, ending));
    return true;
}

bool MasterScreen::codeChanged() const
{
    const QString typed = field(0)->text().trimmed();
    const QVariant stored = cursor()->value(m_definition.options.codeColumn);
    bool number = false;
    const qint64 typedCode = typed.toLongLong(&number);
    // A code that reads as a number is compared as a number, so typing "007" over a stored 7 is no
    // change. Any other code is compared as trimmed text.
    return number ? typedCode != stored.toLongLong() : typed != stored.toString();
}

// A record named elsewhere by its code keeps that code, or the rows naming it would lose it.
bool MasterScreen::beforeWrite()
{
    // A new record, or an edit that keeps the code, is written without the usage look-up.
    if (!isEditing() || !codeChanged())
        return true;
    return !refusedAsUsed(QStringLiteral(", so its code cannot change."));
}

bool MasterScreen::beforeDelete()
{
    return !refusedAsUsed(QStringLiteral("."));
}

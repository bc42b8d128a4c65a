#include "MasterScreen.h"

#include <QLineEdit>

MasterScreen::MasterScreen(const MasterDefinition &definition,
                           const QSqlDatabase &db,
                           QWidget *parent)
    : RecordEditor(definition.formName, definition.caption, definition.options, parent)
{
    addCodeField(0, definition.options.codeColumn, definition.codeLabel, definition.codeCaption);
    for (const MasterField &field : definition.fields) {
        if (!field.listName.isEmpty()) {
            addListField(field.listName,
                         field.column,
                         field.label,
                         {db,
                          field.listTable,
                          field.listValueColumn,
                          field.listDisplayColumn,
                          field.listDisplayColumn});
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

#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// A table whose rows name a master's records by code: while a row does, the record may not go.
struct RecordUse
{
    QString table;      // the table that names the record
    QString column;     // where it holds the record's code
    QString nameColumn; // what names its own row in the message
    QString noun;       // what its rows are called in a message ("item group")
};

// Whether any row still names a record, asked before the record is deleted or its code changed.
namespace RecordUsage {

// The first row that names the code, as "item group Starters"; nothing when no row does. The
// names are the program's own, never typed text. Throws DbError.
std::optional<QString> firstUser(const QSqlDatabase &db,
                                 const QVariant &code,
                                 const QList<RecordUse> &uses);

} // namespace RecordUsage

#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

// Statements with bound parameters that throw DbError on failure, so that a command of several
// steps reads as the steps and reports the first failure in one place. A failure names the file
// of the connection it was sent on. A server connection that was lost is opened again before the
// next statement (ServerLink); the statement that met the loss is never sent again.
namespace Sql {

QSqlQuery exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// Several statements separated by semicolons (a script without parameters).
void execScript(const QSqlDatabase &db, const QString &script);

// A value read from either engine as a data file holds it: the server's dates and times as ISO
// text ("2024-03-05", "20:15:30"), its 32-bit whole numbers as 64-bit ones.
QVariant plainValue(const QVariant &value);

// The file a connection works on, also when it was opened by a "file:" URI.
QString filePath(const QSqlDatabase &db);

// How many writes this program has made lasting so far: statements that changed a file outside a
// transaction, and committed transactions. A command that fails compares it with the count at
// its start to tell the user whether anything of it was stored.
quint64 storedWrites();
void noteStoredWrite();
// Kept by TransactionGuard: whether a transaction is open on a connection.
void noteTransaction(const QSqlDatabase &db, bool open);
bool inTransaction(const QSqlDatabase &db);

} // namespace Sql

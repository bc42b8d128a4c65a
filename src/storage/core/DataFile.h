#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Opening a company's data the way the program needs it; a PostgreSQL URI in place of the path
// opens the server's database (ServerDatabase), the rest is about SQLite files: an existing file is never created by
// accident (an unmounted disk must not turn into an empty company), only regular files are
// opened (a pipe or a device would hang the program), a file that is not a database or cannot
// be written is refused at once, and a second program waits for a lock instead of failing.
// A file opened for writing keeps a write-ahead log (readers and the writer never wait for each
// other), unless it lies on a network share, where only the rollback journal is safe.
// Failures throw DbError with SQLite's number and message and the file's path.
namespace DataFile {

enum class Access { ReadWrite, ReadOnly };

// How long a connection waits for another program's lock before it reports "locked".
constexpr int BusyTimeoutMs = 5000;

QSqlDatabase openExisting(const QString &path, Access access = Access::ReadWrite);

// Another program's data file (the accounting product's), opened for reading and writing as it
// is: never created, its journal left as its own program keeps it.
QSqlDatabase openOther(const QString &path);

// Creates the file when it does not exist (and opens it when it does).
QSqlDatabase openOrCreate(const QString &path);

// Closes the connection and forgets it.
void close(QSqlDatabase &db);

// Refuses (DbError 14 naming the path) anything but an existing regular file or a missing name,
// for the file and for the log and index SQLite keeps beside it.
void ensureRegularOrMissing(const QString &path);

// SQLite's own check of the file's structure: of the whole file, or of the tables named (those
// the file has) with their indexes. A damaged file throws DbError 11 ("malformed") naming the first problem found.
void checkWhole(const QSqlDatabase &db);
void checkTables(const QSqlDatabase &db, const QStringList &tables);

} // namespace DataFile

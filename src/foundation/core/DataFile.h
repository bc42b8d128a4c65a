#pragma once

#include <QSqlDatabase>
#include <QString>

// Opening SQLite files the way the program needs them: an existing file is never created by
// accident (an unmounted disk must not turn into an empty company), a file that is not a
// database or cannot be written is refused at once, and a second program waits for a lock
// instead of failing. Failures throw DbError with SQLite's number and message.
namespace DataFile {

enum class Access { ReadWrite, ReadOnly };

QSqlDatabase openExisting(const QString &path, Access access = Access::ReadWrite);

// Creates the file when it does not exist (and opens it when it does).
QSqlDatabase openOrCreate(const QString &path);

// Closes the connection and forgets it.
void close(QSqlDatabase &db);

} // namespace DataFile

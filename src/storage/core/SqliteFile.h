#pragma once

#include "DbError.h"

#include <QList>
#include <QString>
#include <QVariantList>

struct sqlite3;

// A SQLite file opened through SQLite's own interface rather than Qt's driver: for what the
// driver does not offer (the online backup) and for work on a thread of its own, since a
// connection of Qt's belongs to the thread that made it. Failures throw DbError naming the file.
class SqliteFile
{
public:
    enum class Mode { ReadOnly, Create };

    SqliteFile(const QString &path, Mode mode, int busyTimeoutMs);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }

    // The rows of one statement, values bound in order; each row a list of its columns.
    QList<QVariantList> rows(const QString &statement, const QVariantList &values = {}) const;

    // The connection's last failure, with its number and message.
    DbError lastError() const;
    DbError errorFor(int resultCode) const;

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

// A lock of one name on a company's data, held from tryTake() until the object goes: across
// transactions, and against every other connection, thread, process and counter. The engine
// drops it when its holder's connection or process ends, so a killed program leaves none
// behind. On a server it is the database's own advisory lock on the connection; a file has no
// such lock, so a small file of its own beside the data file is held in a write transaction,
// which every writer of the company file stays free of.
class SessionLock
{
public:
    virtual ~SessionLock() = default;

    // The lock, or nothing at once when another holds it (a second take through the same
    // connection too). Throws DbError when the lock cannot be asked for at all.
    static std::unique_ptr<SessionLock> tryTake(const QSqlDatabase &db, const QString &name);

    // The file beside a data file that holds the lock of a name.
    static QString lockFilePath(const QString &dataFile, const QString &name);

protected:
    SessionLock() = default;
};

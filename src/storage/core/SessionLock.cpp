/*
 * Takes a named lock in one of two ways, chosen by engine. On PostgreSQL, takeOnServer claims a
 * connection-and-name key in a process-wide set, then asks the server's try-lock, and a ServerLock
 * gives both back when destroyed. On a file, takeInFile opens a SQLite connection of its own to
 * the file lockFilePath names and holds BEGIN IMMEDIATE there until the FileLock goes. In both, a
 * lock another holds gives nullptr, and other failures throw DbError.
 */
#include "SessionLock.h"

#include "DbError.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QAtomicInt>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace {

// A server's advisory lock is counted per connection: taken twice through one connection, it
// is granted twice. The names held through each connection are kept here, so that a second
// take through it is refused as through any other.
class HeldNames
{
public:
    // False when the key is already held, which the caller turns into a refusal.
    bool add(const QString &key)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_keys.contains(key))
            return false;
        m_keys.insert(key);
        return true;
    }
    void remove(const QString &key)
    {
        const QMutexLocker lock(&m_mutex);
        m_keys.remove(key);
    }

private:
    QMutex m_mutex;
    QSet<QString> m_keys;
};

HeldNames &heldNames()
{
    static HeldNames names;
    return names;
}

class ServerLock : public SessionLock
{
public:
    ServerLock(const QSqlDatabase &db, const QString &name, const QString &key)
        : m_db(db)
        , m_name(name)
        , m_key(key)
    {}
    ~ServerLock() override
    {
        // A connection that is gone has dropped the lock with it.
        QSqlQuery unlock(m_db);
        unlock.prepare(SqlDialect::releaseSessionLock(m_db));
        unlock.addBindValue(m_name);
        unlock.exec();
        heldNames().remove(m_key);
    }

private:
    QSqlDatabase m_db;
    QString m_name;
    QString m_key;
};

std::unique_ptr<SessionLock> takeOnServer(const QSqlDatabase &db, const QString &name)
{
    // The newline separates the two parts: connection c1 and name x give "c1\nx", so one name
    // through two connections yields two keys.
    const QString key = db.connectionName() + u'\n' + name;
    // Claimed before the server is asked, so two threads on one connection cannot both reach the
    // server's try.
    if (!heldNames().add(key))
        return nullptr;
    try {
        if (Sql::scalar(db, SqlDialect::trySessionLock(db), {name}).toBool())
            return std::make_unique<ServerLock>(db, name, key);
    } catch (const DbError &) {
        // Given back before rethrowing, or every later take through this connection would be
        // refused.
        heldNames().remove(key);
        throw;
    }
    // The server said another session holds it: the claim is given back too.
    heldNames().remove(key);
    return nullptr;
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("orvan-lock-%1").arg(counter.fetchAndAddRelaxed(1));
}

class FileLock : public SessionLock
{
public:
    explicit FileLock(const QString &path)
        : m_connection(nextConnectionName())
    {
        // Kept until the inner scope ends, so no copy of the handle is alive when close() removes
        // the connection.
        std::optional<DbError> failure;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(path);
            // Asked once: a lock another holds is an answer, not something to wait for here.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            if (!db.open()) {
                failure = DbError::fromSql(db.lastError(), path);
            } else {
                QSqlQuery begin(db);
                // Takes SQLite's write lock at once; with the busy timeout of 0, another holder
                // makes it fail immediately.
                m_held = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
                const DbError error = DbError::fromSql(begin.lastError(), path);
                // A locked file is an answer: m_held stays false and nothing is thrown. Only other
                // errors are.
                if (!m_held && !error.isLocked())
                    failure = error;
            }
        }
        if (failure) {
            close();
            throw *failure;
        }
    }
    ~FileLock() override { close(); }

    bool held() const { return m_held; }

private:
    void close()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            // Rolled back only when the transaction was begun; this also runs after a failed open.
            if (m_held)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }

    QString m_connection;
    bool m_held = false;
};

std::unique_ptr<SessionLock> takeInFile(const QSqlDatabase &db, const QString &name)
{
    auto lock = std::make_unique<FileLock>(SessionLock::lockFilePath(Sql::filePath(db), name));
    // The refused FileLock is destroyed here, which closes and removes its connection.
    if (!lock->held())
        return nullptr;
    return lock;
}

} // namespace

std::unique_ptr<SessionLock> SessionLock::tryTake(const QSqlDatabase &db, const QString &name)
{
    if (SqlDialect::engineOf(db) == SqlDialect::Engine::PostgreSql)
        return takeOnServer(db, name);
    return takeInFile(db, name);
}

// A name "Cash Drawer" with data file "shop.db" gives "shop.db.cash-drawer.lock".
QString SessionLock::lockFilePath(const QString &dataFile, const QString &name)
{
    QString plain;
    for (const QChar c : name)
        plain += c.isLetterOrNumber() ? c.toLower() : QChar(u'-');
    return dataFile + u'.' + plain + QStringLiteral(".lock");
}

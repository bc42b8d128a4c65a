#include "ServerLink.h"

#include "Sql.h"
#include "SqlDialect.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct Link
{
    bool lost = false;
    QElapsedTimer sinceFailedTry; // invalid until a try to open it again failed
};

// The kitchen's connection lives on a thread of its own: the list is shared.
QMutex &linksMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Link> &links()
{
    static QHash<QString, Link> byName;
    return byName;
}

// Reads and the session's own statements change nothing that is stored.
bool changesNothing(const QString &statement)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    static const QStringList reading{QStringLiteral("SELECT"),
                                     QStringLiteral("SHOW"),
                                     QStringLiteral("SET"),
                                     QStringLiteral("BEGIN"),
                                     QStringLiteral("ROLLBACK")};
    return reading.contains(statement.trimmed().section(blank, 0, 0), Qt::CaseInsensitive);
}

QString lostText(const QSqlDatabase &db)
{
    return QStringLiteral("The connection to the server %1 was lost: the server stopped or "
                          "restarted, or the network failed.")
        .arg(ServerLink::serverOf(db));
}

void markLost(const QSqlDatabase &db)
{
    bool wasLost = true;
    {
        const QMutexLocker lock(&linksMutex());
        const auto link = links().find(db.connectionName());
        if (link == links().end())
            return;
        wasLost = link->lost;
        link->lost = true;
    }
    if (!wasLost)
        emit ServerLink::instance().lost(db.connectionName());
}

} // namespace

ServerLink &ServerLink::instance()
{
    static ServerLink link;
    return link;
}

void ServerLink::adopt(const QSqlDatabase &db)
{
    const QMutexLocker lock(&linksMutex());
    links().insert(db.connectionName(), Link());
}

void ServerLink::forget(const QString &connectionName)
{
    const QMutexLocker lock(&linksMutex());
    links().remove(connectionName);
}

void ServerLink::startSession(const QSqlDatabase &db)
{
    // Dates and amounts in the forms the program reads; notices kept off the error stream. Sent
    // as they are: a lost connection being opened again is not to be opened once more.
    for (const QString &statement : {QStringLiteral("SET datestyle = 'ISO, YMD'"),
                                     QStringLiteral("SET client_min_messages = warning")}) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            throw DbError::fromSql(query.lastError(), Sql::filePath(db));
    }
}

bool ServerLink::isLost(const QSqlDatabase &db)
{
    const QMutexLocker lock(&linksMutex());
    const auto link = links().constFind(db.connectionName());
    // The server's driver closes a connection the moment it finds it broken, also under a
    // statement sent past Sql (a list's model).
    return link != links().constEnd() && (link->lost || !db.isOpen());
}

void ServerLink::ensureOpen(const QSqlDatabase &db)
{
    if (!isLost(db) || reopen(db))
        return;
    const QString text = Sql::inTransaction(db)
                             ? lostText(db)
                             : QStringLiteral("The server %1 is not answering: it may be "
                                              "restarting, or the network may be down.")
                                   .arg(serverOf(db));
    throw DbError::connectionLost(text, Sql::filePath(db), false);
}

bool ServerLink::reopen(const QSqlDatabase &db)
{
    const QString name = db.connectionName();
    {
        const QMutexLocker lock(&linksMutex());
        const auto link = links().constFind(name);
        if (link == links().constEnd())
            return false;
        if (!link->lost && db.isOpen())
            return true;
        if (link->sinceFailedTry.isValid() && !link->sinceFailedTry.hasExpired(PauseMs))
            return false;
    }
    // Statements of a transaction begun on the lost session must not go on without it.
    if (Sql::inTransaction(db))
        return false;
    QSqlDatabase connection = db;
    connection.close();
    bool opened = connection.open();
    if (opened) {
        try {
            startSession(connection);
        } catch (const DbError &) {
            connection.close();
            opened = false;
        }
    }
    {
        const QMutexLocker lock(&linksMutex());
        const auto link = links().find(name);
        if (link != links().end()) {
            link->lost = !opened;
            if (opened)
                link->sinceFailedTry.invalidate();
            else
                link->sinceFailedTry.start();
        }
    }
    // Every failed try is told, so that a watch that gave up starts again.
    if (opened)
        emit instance().restored(name);
    else
        emit instance().lost(name);
    return opened;
}

DbError ServerLink::failure(const QSqlDatabase &db, const QSqlError &error, const QString &statement)
{
    const DbError plain = DbError::fromSql(error, Sql::filePath(db));
    if (db.isOpen() && !plain.isConnectionLost())
        return plain;
    markLost(db);
    // The server undoes what a lost session had not committed. A change sent outside a
    // transaction may have been committed just before its answer was lost, unless the server
    // itself said that it ended the session instead.
    const bool unknown = !Sql::inTransaction(db) && !plain.isConnectionLost()
                         && !changesNothing(statement);
    DbError lost = DbError::connectionLost(lostText(db), Sql::filePath(db), unknown);
    lost.setDetails(error.text());
    return lost;
}

std::function<bool()> ServerLink::probe(const QSqlDatabase &db)
{
    return [driver = db.driverName(),
            host = db.hostName(),
            port = db.port(),
            database = db.databaseName(),
            user = db.userName(),
            password = db.password(),
            options = db.connectOptions()] {
        static QAtomicInt counter;
        const QString name = QStringLiteral("orvan-probe-%1").arg(counter.fetchAndAddRelaxed(1));
        bool answered = false;
        {
            QSqlDatabase test = QSqlDatabase::addDatabase(driver, name);
            test.setHostName(host);
            test.setPort(port);
            test.setDatabaseName(database);
            test.setUserName(user);
            test.setPassword(password);
            test.setConnectOptions(options);
            answered = test.open();
            test.close();
        }
        QSqlDatabase::removeDatabase(name);
        return answered;
    };
}

QString ServerLink::transactionNumber(const QSqlDatabase &db)
{
    if (SqlDialect::engineOf(db) != SqlDialect::Engine::PostgreSql)
        return QString();
    return Sql::scalar(db, QStringLiteral("SELECT CAST(pg_current_xact_id_if_assigned() AS TEXT)"))
        .toString();
}

void ServerLink::settleCommit(const QSqlDatabase &db, const QString &number, const DbError &lost)
{
    // A transaction that wrote nothing has nothing to lose.
    if (number.isEmpty())
        throw lost;
    QString status;
    if (reopen(db)) {
        try {
            status = Sql::scalar(db,
                                 QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))"),
                                 {number})
                         .toString();
        } catch (const DbError &) {
            // Asked again nowhere: the answer stays unknown.
        }
    }
    if (status == QLatin1String("committed"))
        return;
    if (status == QLatin1String("aborted"))
        throw DbError::connectionLost(lostText(db), Sql::filePath(db), false);
    throw DbError::connectionLost(
        QStringLiteral("The connection to the server %1 was lost while a change was being "
                       "stored, and the server cannot be asked yet whether it kept it.")
            .arg(serverOf(db)),
        Sql::filePath(db),
        true);
}

QString ServerLink::serverOf(const QSqlDatabase &db)
{
    return QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
}

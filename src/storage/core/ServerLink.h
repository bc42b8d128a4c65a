#pragma once

#include "DbError.h"

#include <QObject>
#include <QSqlDatabase>

#include <functional>

class QSqlError;

// Keeps a counter's server connections working across a restart of the server or a break in the
// network. One place tells a lost connection (the server's driver reports it closed, or the
// server said it ended the session) and opens it again under its own name, so that every copy of
// the connection a screen holds works again. Only the reconnection is automatic: a statement
// that met the loss is reported, never sent again, and no connection is opened again while a
// transaction begun on it is still open (its work is gone with the old session). A connection
// that could not be opened again is tried no sooner than a pause later, so that commands fail at
// once meanwhile instead of each waiting for the network.
class ServerLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int PauseMs = 3000;

    // The signals come from the thread of the connection concerned.
    static ServerLink &instance();

    // Kept by ServerDatabase and DataFile: the connections that may be opened again, and their
    // session's settings, made at every opening.
    static void adopt(const QSqlDatabase &db);
    static void forget(const QString &connectionName);
    static void startSession(const QSqlDatabase &db);

    // Whether an adopted connection is lost and not yet opened again.
    static bool isLost(const QSqlDatabase &db);
    // Before a statement: opens a lost connection again, or throws ConnectionLost (nothing sent).
    static void ensureOpen(const QSqlDatabase &db);
    // One try to open a lost connection again, on the connection's own thread; false when it
    // stays lost (the server does not answer, a transaction is open, or within the pause).
    static bool reopen(const QSqlDatabase &db);
    // The failure of a statement on a server connection as the error to throw; a lost
    // connection is marked so, and the error says whether the statement may have been stored.
    static DbError failure(const QSqlDatabase &db, const QSqlError &error, const QString &statement);

    // Whether the server of db answers a connection of its own now: the callable may run on any
    // thread, so that waiting for the network never holds up the connection's own.
    static std::function<bool()> probe(const QSqlDatabase &db);

    // The number of the transaction open on db, taken just before its COMMIT; empty on a file
    // and when the transaction has written nothing.
    static QString transactionNumber(const QSqlDatabase &db);
    // After a COMMIT whose answer was lost (lost, the error it threw): returns when the server
    // committed the transaction, and throws otherwise, saying whether it was stored or whether
    // that cannot be told yet.
    static void settleCommit(const QSqlDatabase &db, const QString &number, const DbError &lost);

    // "host:port/database", as the messages name the server.
    static QString serverOf(const QSqlDatabase &db);

signals:
    void lost(const QString &connectionName);
    void restored(const QString &connectionName);

private:
    ServerLink() = default;
};

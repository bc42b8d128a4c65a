#include "Sql.h"

#include "ServerLink.h"
#include "SqlDialect.h"

#include <QDate>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QTime>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>

namespace Sql {
namespace {

std::atomic<quint64> writes{0};

bool isServer(const QSqlDatabase &db)
{
    return SqlDialect::engineOf(db) == SqlDialect::Engine::PostgreSql;
}

// The connections a TransactionGuard holds a transaction on; the server's driver cannot be asked.
// The kitchen's connection keeps its transactions on a thread of its own.
QSet<QString> &openTransactions()
{
    static QSet<QString> names;
    return names;
}

QMutex &transactionsMutex()
{
    static QMutex mutex;
    return mutex;
}

DbError failure(const QSqlDatabase &db, const QSqlQuery &query, const QString &statement)
{
    return isServer(db) ? ServerLink::failure(db, query.lastError(), statement)
                        : DbError::fromSql(query.lastError(), filePath(db));
}

template<typename Handle>
Handle *handleOf(const QVariant &value)
{
    return value.isValid() && value.constData() ? *static_cast<Handle *const *>(value.constData())
                                                : nullptr;
}

// A statement that changed the file while no transaction was open was committed by itself.
bool wasStoredAlone(const QSqlDatabase &db, const QSqlQuery &query)
{
    if (!db.driver() || !query.result())
        return false;
    if (isServer(db))
        return !inTransaction(db) && !query.isSelect() && query.numRowsAffected() > 0;
    auto *connection = handleOf<sqlite3>(db.driver()->handle());
    auto *statement = handleOf<sqlite3_stmt>(query.result()->handle());
    return connection && statement && !sqlite3_stmt_readonly(statement)
           && sqlite3_get_autocommit(connection);
}

} // namespace

QSqlQuery exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    if (isServer(db))
        ServerLink::ensureOpen(db);
    QSqlQuery query(db);
    // SQLite steps through the rows as they are read. The server's driver reads a forward-only
    // result row by row too, but loses it when the next statement is sent on the connection, as
    // a command reading one table while writing another does: there the result is read whole.
    query.setForwardOnly(!isServer(db));
    // The server prepares only queries and changes of rows, never its other statements (SET,
    // BEGIN, CREATE); a statement without values goes to it as it is.
    if (values.isEmpty() && isServer(db)) {
        if (!query.exec(statement))
            throw failure(db, query, statement);
    } else {
        if (!query.prepare(statement))
            throw failure(db, query, statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw failure(db, query, statement);
    }
    if (wasStoredAlone(db, query))
        noteStoredWrite();
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = exec(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

void execScript(const QSqlDatabase &db, const QString &script)
{
    // Comment lines go first; statements of our scripts hold no semicolon inside a literal.
    QString body;
    for (const QString &line : script.split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            body += line + u'\n';
    }
    for (const QString &statement : body.split(u';', Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            exec(db, statement);
    }
}

QVariant plainValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(value.toDate().toString(Qt::ISODate));
    case QMetaType::Int:
        return QVariant(value.toLongLong());
    default:
        return value;
    }
}

QString filePath(const QSqlDatabase &db)
{
    const QString name = db.databaseName();
    if (isServer(db))
        return QStringLiteral("postgresql://%1@%2:%3/%4")
            .arg(db.userName(), db.hostName())
            .arg(db.port())
            .arg(name);
    if (!name.startsWith(QLatin1String("file:")))
        return name;
    const QString encoded = name.mid(5).section(u'?', 0, 0);
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

quint64 storedWrites()
{
    return writes.load();
}

void noteTransaction(const QSqlDatabase &db, bool open)
{
    const QMutexLocker lock(&transactionsMutex());
    if (open)
        openTransactions().insert(db.connectionName());
    else
        openTransactions().remove(db.connectionName());
}

bool inTransaction(const QSqlDatabase &db)
{
    const QMutexLocker lock(&transactionsMutex());
    return openTransactions().contains(db.connectionName());
}

void noteStoredWrite()
{
    ++writes;
}

} // namespace Sql

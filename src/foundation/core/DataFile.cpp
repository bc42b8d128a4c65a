#include "DataFile.h"

#include "DbError.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QUrl>

namespace DataFile {
namespace {

constexpr int SqliteCantOpen = 14;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("orvan-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString uriFor(const QString &path, const char *mode)
{
    // Characters SQLite reads as URI syntax (?, #, %) must not cut the file name short.
    const QByteArray encoded = QUrl::toPercentEncoding(path, "/");
    return QStringLiteral("file:") + QString::fromLatin1(encoded) + QStringLiteral("?mode=")
           + QLatin1String(mode);
}

QSqlDatabase openUri(const QString &uri)
{
    const QString name = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        DbError error = DbError::fromSql(db.lastError());
        close(db);
        throw error;
    }
    return db;
}

void prepareForWriting(QSqlDatabase &db)
{
    try {
        // Reading the catalogue tells "not a database"; a write lock taken and given back tells
        // "read-only" now rather than at the first bill.
        Sql::exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Sql::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        Sql::exec(db, QStringLiteral("ROLLBACK"));
        // A transaction over two files is atomic only with a rollback journal.
        Sql::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const DbError &) {
        close(db);
        throw;
    }
}

} // namespace

QSqlDatabase openExisting(const QString &path, Access access)
{
    // SQLite reads an empty name as "a private temporary database": never a company's data.
    if (path.trimmed().isEmpty())
        throw DbError(SqliteCantOpen, QStringLiteral("unable to open database file"));
    if (access == Access::ReadOnly) {
        QSqlDatabase db = openUri(uriFor(path, "ro"));
        try {
            Sql::exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const DbError &) {
            close(db);
            throw;
        }
        return db;
    }
    QSqlDatabase db = openUri(uriFor(path, "rw"));
    prepareForWriting(db);
    return db;
}

QSqlDatabase openOrCreate(const QString &path)
{
    QSqlDatabase db = openUri(uriFor(path, "rwc"));
    prepareForWriting(db);
    return db;
}

void close(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace DataFile

#include "DataFile.h"

#include "DbError.h"
#include "ServerDatabase.h"
#include "ServerLink.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>
#include <QUrl>

namespace DataFile {
namespace {

constexpr int SqliteCorrupt = 11;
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

QSqlDatabase openUri(const QString &path, const char *mode)
{
    const QString name = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(uriFor(path, mode));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        DbError error = DbError::fromSql(db.lastError(), path);
        close(db);
        throw error;
    }
    return db;
}

// A write that is rolled back at once: it needs the file and its folder (where the journal goes)
// writable, and leaves both as they were. Taking the write lock alone succeeds on a read-only
// file and in a read-only folder, so the first bill would be the first to find out.
void probeWriting(const QSqlDatabase &db)
{
    const int version = Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    Sql::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // The file's own number written back; a pragma takes no bound value.
        Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (const DbError &) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    Sql::exec(db, QStringLiteral("ROLLBACK"));
}

// The write-ahead log lets a report read for minutes while the counter stores bills, and the
// counter store while a report reads. Its index lives in shared memory, which only programs on
// one machine can share: a file on a network share keeps the rollback journal.
bool isOnNetworkShare(const QString &path)
{
    const QByteArray type = QStorageInfo(QFileInfo(path).absolutePath()).fileSystemType();
    static const QList<QByteArray> shared
        = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs", "afs", "ceph", "glusterfs"};
    return shared.contains(type);
}

void chooseJournal(const QSqlDatabase &db)
{
    const QString mode = isOnNetworkShare(Sql::filePath(db)) ? QStringLiteral("DELETE")
                                                             : QStringLiteral("WAL");
    Sql::exec(db, QStringLiteral("PRAGMA journal_mode=%1").arg(mode));
}

// Opened without a probe or a change of journal; reading the catalogue tells "not a database".
QSqlDatabase openAsItIs(const QString &path, const char *mode)
{
    QSqlDatabase db = openUri(path, mode);
    try {
        Sql::exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError &) {
        close(db);
        throw;
    }
    return db;
}

void prepareForWriting(QSqlDatabase &db)
{
    try {
        // Reading the catalogue tells "not a database" (and a file cut short).
        Sql::exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probeWriting(db);
        chooseJournal(db);
    } catch (const DbError &) {
        close(db);
        throw;
    }
}

QStringList problemsOf(const QSqlDatabase &db, const QString &check)
{
    QStringList problems;
    QSqlQuery result = Sql::exec(db, check);
    while (result.next()) {
        // SQLite heads a problem with the database's name on a line of its own.
        const QString line = result.value(0).toString().section(u'\n', -1).trimmed();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

void throwProblems(const QSqlDatabase &db, const QStringList &problems)
{
    if (!problems.isEmpty())
        throw DbError(SqliteCorrupt,
                      QStringLiteral("database disk image is malformed (%1)").arg(problems.first()),
                      Sql::filePath(db));
}

} // namespace

void ensureRegularOrMissing(const QString &path)
{
    // The log and its index beside the file are opened as well: a pipe there hangs as surely.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QFileInfo info(path + suffix);
        if (info.exists() && !info.isFile())
            throw DbError(SqliteCantOpen,
                          QStringLiteral("unable to open database file: %1 is a folder, a "
                                         "device or a pipe, not a data file")
                              .arg(QDir::toNativeSeparators(path + suffix)),
                          path);
    }
}

QSqlDatabase openExisting(const QString &path, Access access)
{
    if (ServerDatabase::isUri(path))
        return ServerDatabase::open(path, access == Access::ReadWrite);
    // SQLite reads an empty name as "a private temporary database": never a company's data.
    if (path.trimmed().isEmpty())
        throw DbError(SqliteCantOpen, QStringLiteral("unable to open database file"));
    ensureRegularOrMissing(path);
    if (access == Access::ReadOnly)
        return openAsItIs(path, "ro");
    QSqlDatabase db = openUri(path, "rw");
    prepareForWriting(db);
    return db;
}

QSqlDatabase openOther(const QString &path)
{
    ensureRegularOrMissing(path);
    return openAsItIs(path, "rw");
}

QSqlDatabase openOrCreate(const QString &path)
{
    // A server's database is made by its administrator; the program only fills it.
    if (ServerDatabase::isUri(path))
        return ServerDatabase::open(path, true);
    ensureRegularOrMissing(path);
    QSqlDatabase db = openUri(path, "rwc");
    prepareForWriting(db);
    return db;
}

void close(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    ServerLink::forget(name);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void checkWhole(const QSqlDatabase &db)
{
    // A server checks its pages itself.
    if (SqlDialect::engineOf(db) != SqlDialect::Engine::Sqlite)
        return;
    throwProblems(db, problemsOf(db, QStringLiteral("PRAGMA quick_check(3)")));
}

void checkTables(const QSqlDatabase &db, const QStringList &tables)
{
    if (SqlDialect::engineOf(db) != SqlDialect::Engine::Sqlite)
        return;
    QStringList problems;
    QSqlQuery present = Sql::exec(db,
                                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                 "'table' ORDER BY name"));
    while (present.next()) {
        // A file from before a table existed is not damaged for lacking it. The names are the
        // file's own; a pragma takes no bound value.
        const QString name = present.value(0).toString();
        if (tables.contains(name, Qt::CaseInsensitive))
            problems << problemsOf(db,
                                   QStringLiteral("PRAGMA quick_check(\"%1\")")
                                       .arg(QString(name).replace(u'"', QLatin1String("\"\""))));
    }
    throwProblems(db, problems);
}

} // namespace DataFile

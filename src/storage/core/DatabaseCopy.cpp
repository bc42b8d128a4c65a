#include "DatabaseCopy.h"

#include "DataFile.h"
#include "DbError.h"
#include "SqliteFile.h"

#include <sqlite3.h>

namespace {

constexpr int SqliteCorrupt = 11;

void copyPages(const SqliteFile &source, const SqliteFile &target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw target.lastError();
    // All pages in one step: the copy is of one moment even while another counter writes.
    const int result = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        throw source.errorFor(result);
    // The pages carry the data file's write-ahead mode; a copy is one file that stands alone,
    // and opening it to look inside must leave nothing beside it.
    target.rows(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// A copy holds the same pages as the file it was made from.
void checkOpened(const SqliteFile &copy, const QString &blamed)
{
    QString first;
    try {
        const QList<QVariantList> rows = copy.rows(QStringLiteral("PRAGMA quick_check(3)"));
        first = rows.isEmpty() ? QString()
                               : rows.first().value(0).toString().section(u'\n', -1).trimmed();
    } catch (DbError &error) {
        error.setFile(blamed);
        throw;
    }
    if (first != QLatin1String("ok"))
        throw DbError(SqliteCorrupt,
                      QStringLiteral("database disk image is malformed (%1)").arg(first),
                      blamed);
}

} // namespace

namespace DatabaseCopy {

void make(const QString &source, const QString &target)
{
    SqliteFile copy(target, SqliteFile::Mode::Create, DataFile::BusyTimeoutMs);
    {
        SqliteFile original(source, SqliteFile::Mode::ReadOnly, DataFile::BusyTimeoutMs);
        copyPages(original, copy);
    }
    checkOpened(copy, source);
}

void check(const QString &path, const QString &blamed)
{
    checkOpened(SqliteFile(path, SqliteFile::Mode::ReadOnly, DataFile::BusyTimeoutMs), blamed);
}

} // namespace DatabaseCopy

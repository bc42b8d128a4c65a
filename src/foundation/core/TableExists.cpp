#include "TableExists.h"

#include "DataFile.h"
#include "Sql.h"

bool TableExists(const QString &file, const QString &table)
{
    QSqlDatabase db = DataFile::openExisting(file, DataFile::Access::ReadOnly);
    bool found = false;
    try {
        found = Sql::scalar(db,
                            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN "
                                           "('table', 'view') AND lower(name) = lower(?)"),
                            {table})
                    .toInt()
                > 0;
    } catch (...) {
        DataFile::close(db);
        throw;
    }
    DataFile::close(db);
    return found;
}

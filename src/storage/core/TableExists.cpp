#include "TableExists.h"

#include "DataFile.h"
#include "SqlDialect.h"

bool TableExists(const QString &file, const QString &table)
{
    QSqlDatabase db = DataFile::openExisting(file, DataFile::Access::ReadOnly);
    bool found = false;
    try {
        found = SqlDialect::hasTable(db, table);
    } catch (...) {
        DataFile::close(db);
        throw;
    }
    DataFile::close(db);
    return found;
}

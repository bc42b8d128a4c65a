#include "ServerCompany.h"

#include "DataFile.h"
#include "DbError.h"
#include "Schema.h"
#include "ServerErrors.h"
#include "Sql.h"
#include "SqlDialect.h"

namespace ServerCompany {

void checkHoldsCompany(const QSqlDatabase &db)
{
    const QString server = Sql::filePath(db);
    const int version = SqlDialect::schemaVersion(db);
    if (version > Schema::CompanyVersion)
        throw DbError(ServerErrors::Newer,
                      QStringLiteral("The company on %1 was made by a newer version of Orvan "
                                     "(data version %2, this program knows %3): install that "
                                     "version on this counter.")
                          .arg(server)
                          .arg(version)
                          .arg(Schema::CompanyVersion),
                      server);
    if (version > 0)
        return;
    const QStringList tables = SqlDialect::objectNames(db, QStringLiteral("table"));
    if (tables.isEmpty())
        throw DbError(ServerErrors::NoCompany,
                      QStringLiteral("The database %1 is empty: no company lives there yet. Make "
                                     "one with Create in the company master, or move a company "
                                     "there with orvan-migrate.")
                          .arg(server),
                      server);
    throw DbError(ServerErrors::Foreign,
                  QStringLiteral("The database %1 holds tables of another program (%2): it is "
                                 "not an Orvan company. Correct the Data Source Name.")
                      .arg(server, tables.mid(0, 3).join(QStringLiteral(", "))),
                  server);
}

void ensureEmpty(const QString &uri)
{
    QSqlDatabase db = DataFile::openExisting(uri, DataFile::Access::ReadOnly);
    const QString server = Sql::filePath(db);
    const bool empty = SqlDialect::objectNames(db, QStringLiteral("table")).isEmpty()
                       && SqlDialect::schemaVersion(db) == 0;
    DataFile::close(db);
    if (!empty)
        throw DbError(ServerErrors::NotEmpty,
                      QStringLiteral("The database %1 is not empty: a company is made only in "
                                     "an empty database, so that nothing there is overwritten.")
                          .arg(server),
                      server);
}

} // namespace ServerCompany

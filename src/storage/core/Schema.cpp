#include "Schema.h"

#include "SchemaUpdater.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

namespace Schema {

void ensureCompany(const QSqlDatabase &db)
{
    SchemaUpdater(QStringLiteral(":/schema/company.sql"),
                  QStringLiteral(":/schema/company-rows.sql"),
                  CompanyVersion)
        .bringUpToDate(db);
}

bool isCompanyCurrent(const QSqlDatabase &db)
{
    return SqlDialect::schemaVersion(db) >= CompanyVersion;
}

void ensureDirectory(const QSqlDatabase &db)
{
    SchemaUpdater(QStringLiteral(":/schema/directory.sql"), QString(), DirectoryVersion)
        .bringUpToDate(db);
}

void addDemoData(const QSqlDatabase &db)
{
    TransactionGuard transaction(db);
    Sql::execScript(db, readResourceText(QStringLiteral(":/demo/demo.sql")));
    transaction.commit();
}

} // namespace Schema

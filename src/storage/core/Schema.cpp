#include "Schema.h"

#include "SchemaUpdater.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

namespace Schema {

const SchemaDefinition &directory()
{
    // One row per company and where its data lives.
    using C = ColumnDefinition;
    static const SchemaDefinition definition{
        DirectoryVersion,
        {{QStringLiteral("DRCOMP"),
          {C::givenKey(QStringLiteral("code")),
           C::text(QStringLiteral("NAME"), 50),
           C::text(QStringLiteral("ADD1"), 50),
           C::text(QStringLiteral("ADD2"), 50),
           C::text(QStringLiteral("ADD3"), 50),
           C::text(QStringLiteral("telephone"), 20),
           C::text(QStringLiteral("GST_NO"), 20),
           C::date(QStringLiteral("St_Date")),
           C::date(QStringLiteral("Ed_Date")),
           C::text(QStringLiteral("DIRNAME"), 255)}}},
        {},
        {},
        {},
        {},
    };
    return definition;
}

void ensureCompany(const QSqlDatabase &db)
{
    SchemaUpdater(company()).bringUpToDate(db);
}

bool isCompanyCurrent(const QSqlDatabase &db)
{
    return SqlDialect::schemaVersion(db) >= CompanyVersion;
}

void ensureDirectory(const QSqlDatabase &db)
{
    SchemaUpdater(directory()).bringUpToDate(db);
}

void addDemoData(const QSqlDatabase &db)
{
    TransactionGuard transaction(db);
    Sql::execScript(db, readResourceText(QStringLiteral(":/demo/demo.sql")));
    transaction.commit();
}

} // namespace Schema

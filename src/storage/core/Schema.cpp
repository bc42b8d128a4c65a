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

const TableDefinition &users()
{
    // The rights are texts of codes. The password column holds a salted hash, longer than the
    // clear-text passwords the table was first declared for (SQLite never minded; a server
    // does).
    using C = ColumnDefinition;
    static const TableDefinition table{QStringLiteral("loguser"),
                                       {C::text(QStringLiteral("uid"), 50),
                                        C::text(QStringLiteral("pwd"), 255),
                                        C::text(QStringLiteral("urights"), 50),
                                        C::text(QStringLiteral("mrights"), 150)}};
    return table;
}

void ensureCompany(const QSqlDatabase &db)
{
    SchemaUpdater(company()).bringUpToDate(db);
}

void ensureCompanyWithin(const QSqlDatabase &db)
{
    SchemaUpdater(company()).bringUpToDateWithin(db);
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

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

int RectifyREBILLError(const QSqlDatabase &db)
{
    // Every line takes the header of its bill's first line (the lowest bcode).
    static const QStringList headerColumns = {QStringLiteral("bdate"),
                                              QStringLiteral("persons"),
                                              QStringLiteral("tabno"),
                                              QStringLiteral("customer"),
                                              QStringLiteral("discper"),
                                              QStringLiteral("addper"),
                                              QStringLiteral("btime"),
                                              QStringLiteral("ttime"),
                                              QStringLiteral("ref1"),
                                              QStringLiteral("KOTNo"),
                                              QStringLiteral("PostedStayra")};
    QStringList assignments;
    QStringList differences;
    for (const QString &column : headerColumns) {
        assignments << QStringLiteral(
                           "%1 = (SELECT f.%1 FROM bill f WHERE f.bcode = "
                           "(SELECT min(m.bcode) FROM bill m WHERE m.billno = bill.billno))")
                           .arg(column);
        differences << QStringLiteral(
                           "%1 IS NOT (SELECT f.%1 FROM bill f WHERE f.bcode = "
                           "(SELECT min(m.bcode) FROM bill m WHERE m.billno = bill.billno))")
                           .arg(column);
    }
    TransactionGuard transaction(db);
    QSqlQuery update = Sql::exec(db,
                                 QStringLiteral("UPDATE bill SET ") + assignments.join(u',')
                                     + QStringLiteral(" WHERE ")
                                     + differences.join(QLatin1String(" OR ")));
    const int changed = update.numRowsAffected();
    transaction.commit();
    return changed;
}

} // namespace Schema

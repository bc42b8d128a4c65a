#include "SqlDialect.h"

#include "Sql.h"

#include <QSqlQuery>

namespace SqlDialect {

QString beginWrite(const QSqlDatabase &)
{
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString rowKey(const QSqlDatabase &)
{
    return QStringLiteral("rowid");
}

QString weekday(const QString &dateExpression)
{
    return QStringLiteral("(CAST(strftime('%w', %1) AS INTEGER) + 1)").arg(dateExpression);
}

QString addDays(const QString &dateExpression, const QString &days)
{
    return QStringLiteral("date(%1, (%2) || ' days')").arg(dateExpression, days);
}

QString rounded(const QString &amountExpression)
{
    return QStringLiteral("round(%1, 4)").arg(amountExpression);
}

QStringList objectNames(const QSqlDatabase &db, const QString &type)
{
    QStringList names;
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE "
                                               "type = ? AND name NOT LIKE 'sqlite%' ORDER BY 1"),
                                {type});
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

bool hasTable(const QSqlDatabase &db, const QString &name)
{
    return Sql::scalar(db,
                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', "
                                      "'view') AND lower(name) = lower(?)"),
                       {name})
               .toInt()
           > 0;
}

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> columns;
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral(
                                    "SELECT name, type, dflt_value FROM pragma_table_info(?)"),
                                {table});
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString(), query.value(2)});
    return columns;
}

int schemaVersion(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

void setSchemaVersion(const QSqlDatabase &db, int version)
{
    // A pragma takes no bound value; the number is the program's own.
    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace SqlDialect

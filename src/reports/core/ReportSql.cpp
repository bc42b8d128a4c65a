#include "ReportSql.h"

namespace ReportSql {

QVariant date(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QVariant time(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// SQLite's forms; a PostgreSQL connection would use extract(dow from ...) + 1, date + integer
// and round(CAST(... AS numeric), 4) here.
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

QString between(const QString &column)
{
    return column + QStringLiteral(" BETWEEN ? AND ?");
}

} // namespace ReportSql

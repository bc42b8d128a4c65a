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

QString between(const QString &column)
{
    return column + QStringLiteral(" BETWEEN ? AND ?");
}

} // namespace ReportSql

#include "BillSql.h"

namespace BillSql {

QString lineValue(const QString &row)
{
    return QStringLiteral("(COALESCE(%1.amount, 0) + COALESCE(%1.amount1, 0))").arg(row);
}

QString lineNet(const QString &row)
{
    return QStringLiteral("(COALESCE(%1.amount, 0) + COALESCE(%1.amount1, 0) + COALESCE(%1.stax, "
                          "0) - COALESCE(%1.disc, 0) + COALESCE(%1.addamt, 0))")
        .arg(row);
}

QString chargedBills(const QString &lineCondition)
{
    return QStringLiteral("(SELECT b.billno AS billno, b.bdate AS bdate, b.customer AS customer, "
                          "h.charged AS charged, h.roundoff AS roundoff FROM (SELECT DISTINCT "
                          "bill.billno AS billno, bill.bdate AS bdate, bill.customer AS customer "
                          "FROM bill WHERE %1) b JOIN billhead h ON h.billno = b.billno)")
        .arg(lineCondition);
}

} // namespace BillSql

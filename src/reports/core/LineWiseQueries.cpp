#include "LineWiseQueries.h"

#include "BillSql.h"

#include "Numbers.h"
#include "ReportSql.h"

namespace {

QVariantList periodValues(const ReportRequest &request)
{
    return {ReportSql::date(request.firstDate()), ReportSql::date(request.lastDate())};
}

// The period's lines with their table and item; first names the column the report is ordered
// by first and that the filter code chooses from.
ReportQuery lines(const QString &columns,
                  const QString &filterColumn,
                  const QString &firstOrder,
                  const ReportRequest &request)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT bill.billno AS billno, ") + columns
                  + QStringLiteral(", bill.qty AS qty, ")
                  + BillSql::lineValue(QStringLiteral("bill"))
                  + QStringLiteral(" AS totamt "
                                   "FROM bill JOIN tabmast ON bill.tabno = tabmast.tcode "
                                   "JOIN itmmast ON bill.item = itmmast.icode WHERE ")
                  + ReportSql::between(QStringLiteral("bill.bdate")),
              periodValues(request));
    // On a drill-down the code is the request's, whatever the list shows.
    if (request.filterCode != 0)
        query.add(QStringLiteral(" AND ") + filterColumn + QStringLiteral(" = ?"),
                  {request.filterCode});
    // A bill's lines in the order they were taken.
    query.add(QStringLiteral(" ORDER BY ") + firstOrder
              + QStringLiteral(", bill.bdate, bill.billno, bill.bcode"));
    return query;
}

} // namespace

namespace LineWiseQueries {

ReportQuery tableSale(const ReportRequest &request, const ReportInputs &)
{
    return lines(QStringLiteral("tabmast.tno AS tno, bill.billno AS billno, bill.bdate AS bdate, "
                                "bill.persons AS persons, itmmast.iname AS iname"),
                 QStringLiteral("tabmast.tcode"),
                 QStringLiteral("tabmast.tno"),
                 request);
}

ReportQuery itemSale(const ReportRequest &request, const ReportInputs &)
{
    return lines(QStringLiteral("itmmast.iname AS iname, bill.billno AS billno, bill.bdate AS "
                                "bdate, bill.persons AS persons, tabmast.tno AS tno"),
                 QStringLiteral("itmmast.icode"),
                 QStringLiteral("itmmast.iname"),
                 request);
}

ReportQuery deletedOrModified(const ReportRequest &request, const ReportInputs &)
{
    const QString table = request.deleted ? QStringLiteral("delbill") : QStringLiteral("modibill");
    ReportQuery query;
    query.add(QStringLiteral("SELECT %1.billno AS billno, %1.bdate AS bdate, %1.persons AS "
                             "persons, tabmast.tno AS tno, %2 AS totamt, "
                             "%1.\"user\" AS \"user\", %1.ddate AS ddate, %1.dtime AS dtime "
                             "FROM %1 JOIN tabmast ON %1.tabno = tabmast.tcode WHERE ")
                      .arg(table, BillSql::lineValue(table))
                  + ReportSql::between(table + QStringLiteral(".bdate"))
                  + QStringLiteral(" ORDER BY %1.bdate, %1.billno, %1.ddate, %1.dtime").arg(table),
              periodValues(request));
    return query;
}

ReportQuery invoicePrints(const ReportRequest &request, const ReportInputs &)
{
    ReportQuery query;
    // "Min Copies" reads as its leading number, 0 (every printed bill) when it has none.
    query.add(QStringLiteral("SELECT InvoicePrintRep.RegNo AS regno, count(*) AS countinv "
                             "FROM InvoicePrintRep WHERE ")
                  + ReportSql::between(QStringLiteral("InvoicePrintRep.PDate"))
                  + QStringLiteral(" GROUP BY InvoicePrintRep.RegNo HAVING count(*) >= ? "
                                   "ORDER BY InvoicePrintRep.RegNo"),
              periodValues(request) << Numbers::leadingNumber(request.minCopiesText));
    return query;
}

} // namespace LineWiseQueries

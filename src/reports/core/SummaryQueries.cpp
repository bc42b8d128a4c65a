#include "SummaryQueries.h"

#include "ReportSql.h"
#include "SqlDialect.h"

// Every summary totals the lines of the period per day first (bill.bdate is indexed, so a year
// costs what a year holds) and only then joins the masters or the weekday names to the few
// rows left. An empty sales tax counts as 0 everywhere: a line without one still belongs to
// the day's cash or credit sales.

namespace {

const QString Tax = QStringLiteral("COALESCE(bill.stax, 0)");

// " FROM bill WHERE <period> [AND <time window>]" with its values.
void addLinesOfPeriod(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    query.add(QStringLiteral(" FROM bill WHERE ") + ReportSql::between(QStringLiteral("bill.bdate")),
              {ReportSql::date(request.firstDate()), ReportSql::date(request.lastDate())});
    if (request.hasTimeWindow(inputs))
        query.add(QStringLiteral(" AND ") + ReportSql::between(QStringLiteral("bill.btime")),
                  {ReportSql::time(request.timeFrom()), ReportSql::time(request.timeTo())});
}

// One row per day of the period: d.bdate and the day's sums under the names the summaries
// read. Opened with "(", closed with ") d".
void addDays(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    query.add(
        QStringLiteral("(SELECT bill.bdate AS bdate, SUM(bill.qty) AS qty, "
                       "SUM(bill.amount) AS amount, SUM(bill.amount1) AS amount1, "
                       "SUM(%1) AS stax, SUM(bill.disc) AS disc, SUM(bill.addamt) AS addamt, "
                       "SUM(CASE WHEN bill.customer = 0 THEN bill.amount + bill.amount1 + %1 "
                       "- bill.disc + bill.addamt ELSE 0 END) AS cash, "
                       "SUM(CASE WHEN bill.customer <> 0 THEN bill.amount + bill.amount1 + %1 "
                       "- bill.disc + bill.addamt ELSE 0 END) AS credit")
            .arg(Tax));
    addLinesOfPeriod(query, request, inputs);
    query.add(QStringLiteral(" GROUP BY bill.bdate) d"));
}

const QString DayTotal = QStringLiteral("d.amount + d.amount1 + d.stax - d.disc + d.addamt");

// The weekdays' rows: the days of the period joined to their names and totalled per weekday.
ReportQuery byWeekday(const QString &columns,
                      const ReportRequest &request,
                      const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT dname.dname AS dname, ") + columns + QStringLiteral(" FROM "));
    addDays(query, request, inputs);
    query.add(QStringLiteral(" JOIN dname ON dname.dday = ")
              + SqlDialect::weekday(QStringLiteral("d.bdate"))
              + QStringLiteral(" GROUP BY dname.dday, dname.dname ORDER BY dname.dday"));
    return query;
}

const QString ChartSums = QStringLiteral(
    "SUM(d.qty) AS totqty, SUM(d.amount) + SUM(d.amount1) AS totamt, SUM(d.stax) AS tottax, "
    "SUM(d.amount) + SUM(d.amount1) + SUM(d.stax) - SUM(d.disc) + SUM(d.addamt) AS netamt");

} // namespace

namespace SummaryQueries {

ReportQuery tableSummary(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT tabmast.tcode AS tcode, tabmast.tno AS tno, s.totqty AS "
                             "totqty, s.totamt AS totamt FROM (SELECT bill.tabno AS tabno, "
                             "SUM(bill.qty) AS totqty, SUM(bill.amount) + SUM(bill.amount1) AS "
                             "totamt"));
    addLinesOfPeriod(query, request, inputs);
    query.add(QStringLiteral(" GROUP BY bill.tabno) s JOIN tabmast ON s.tabno = tabmast.tcode "
                             "ORDER BY tabmast.tno, tabmast.tcode"));
    return query;
}

ReportQuery itemSummary(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT itmmast.icode AS icode, itmgrp.gname AS gname, "
                             "itmmast.iname AS iname, s.totqty AS totqty, s.totamt AS totamt "
                             "FROM (SELECT bill.item AS item, SUM(bill.qty) AS totqty, "
                             "SUM(bill.amount) + SUM(bill.amount1) AS totamt"));
    addLinesOfPeriod(query, request, inputs);
    query.add(QStringLiteral(" GROUP BY bill.item) s JOIN itmmast ON s.item = itmmast.icode "
                             "JOIN itmgrp ON itmmast.igroup = itmgrp.gcode"));
    if (request.filterCode != 0)
        query.add(QStringLiteral(" WHERE itmmast.igroup = ?"), {request.filterCode});
    query.add(QStringLiteral(" ORDER BY itmmast.iname, itmmast.icode"));
    return query;
}

ReportQuery dateSummary(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT d.bdate AS bdate, ") + DayTotal
              + QStringLiteral(" AS totamt, d.amount AS ntaxamt, d.amount1 AS taxamount, "
                               "d.stax AS tottax, d.addamt - d.disc AS totdisc, d.cash AS netamt, "
                               "d.credit AS totcredit FROM "));
    addDays(query, request, inputs);
    query.add(QStringLiteral(" ORDER BY d.bdate"));
    return query;
}

ReportQuery daySummary(const ReportRequest &request, const ReportInputs &inputs)
{
    return byWeekday(QStringLiteral(
                         "SUM(d.qty) AS totqty, SUM(d.amount) + SUM(d.amount1) AS totamt, "
                         "SUM(d.stax) AS tottax, SUM(d.disc) AS totdisc, SUM(d.addamt) AS "
                         "totaddamt, SUM(d.amount) + SUM(d.amount1) + SUM(d.stax) - SUM(d.disc) "
                         "+ SUM(d.addamt) AS netamt"),
                     request,
                     inputs);
}

ReportQuery dateChart(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT d.bdate AS bdate, ") + ChartSums + QStringLiteral(" FROM "));
    addDays(query, request, inputs);
    query.add(QStringLiteral(" GROUP BY d.bdate ORDER BY d.bdate"));
    return query;
}

ReportQuery dayChart(const ReportRequest &request, const ReportInputs &inputs)
{
    return byWeekday(ChartSums, request, inputs);
}

} // namespace SummaryQueries

#include "SummaryQueries.h"

#include "BillSql.h"
#include "ReportSql.h"
#include "SqlDialect.h"

// Every summary totals the lines of the period per day first (bill.bdate is indexed, so a year
// costs what a year holds) and only then joins the masters or the weekday names to the few
// rows left. An empty sales tax counts as 0 everywhere: a line without one still belongs to
// the day's cash or credit sales.

namespace {

const QString Tax = QStringLiteral("COALESCE(bill.stax, 0)");

// "<period> [AND <time window>]" on bill, with its values.
QString linesOfPeriod(const ReportRequest &request, const ReportInputs &inputs, QVariantList &values)
{
    QString condition = ReportSql::between(QStringLiteral("bill.bdate"));
    values << ReportSql::date(request.firstDate()) << ReportSql::date(request.lastDate());
    if (request.hasTimeWindow(inputs)) {
        condition += QStringLiteral(" AND ") + ReportSql::between(QStringLiteral("bill.btime"));
        values << ReportSql::time(request.timeFrom()) << ReportSql::time(request.timeTo());
    }
    return condition;
}

// " FROM bill WHERE <period> [AND <time window>]" with its values.
void addLinesOfPeriod(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    QVariantList values;
    const QString condition = linesOfPeriod(request, inputs, values);
    query.add(QStringLiteral(" FROM bill WHERE ") + condition, values);
}

// One row per day of the period: d.bdate, the day's sums of its lines and what its bills
// charged (charged, cash, credit, with their round-off), under the names the summaries read.
// Opened with "(", closed with ") d".
void addDays(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    query.add(
        QStringLiteral("(SELECT l.bdate AS bdate, l.qty AS qty, l.amount AS amount, l.amount1 AS "
                       "amount1, l.stax AS stax, l.disc AS disc, l.addamt AS addamt, c.charged AS "
                       "charged, c.cash AS cash, c.credit AS credit, c.roundoff AS roundoff FROM "
                       "(SELECT bill.bdate AS bdate, SUM(bill.qty) AS qty, "
                       "SUM(bill.amount) AS amount, SUM(bill.amount1) AS amount1, "
                       "SUM(%1) AS stax, SUM(bill.disc) AS disc, SUM(bill.addamt) AS addamt")
            .arg(Tax));
    addLinesOfPeriod(query, request, inputs);
    QVariantList values;
    const QString condition = linesOfPeriod(request, inputs, values);
    query.add(QStringLiteral(" GROUP BY bill.bdate) l JOIN (SELECT c.bdate AS bdate, "
                             "SUM(c.charged) AS charged, "
                             "SUM(CASE WHEN c.customer = 0 THEN c.charged ELSE 0 END) AS cash, "
                             "SUM(CASE WHEN c.customer <> 0 THEN c.charged ELSE 0 END) AS credit, "
                             "SUM(c.roundoff) AS roundoff FROM ")
                  + BillSql::chargedBills(condition)
                  + QStringLiteral(" c GROUP BY c.bdate) c ON c.bdate = l.bdate) d"),
              values);
}

// The weekdays' rows: the days of the period joined to their names and totalled per weekday.
ReportQuery byWeekday(const QString &columns,
                      const ReportRequest &request,
                      const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT dname.dname AS dname, ") + columns + QStringLiteral(" FROM "));
    addDays(query, request, inputs);
    query.add(QStringLiteral(" JOIN dname ON dname.dday = ")
              + SqlDialect::weekday(request.engine, QStringLiteral("d.bdate"))
              + QStringLiteral(" GROUP BY dname.dday, dname.dname ORDER BY dname.dday"));
    return query;
}

// The charts plot the lines' value and what the bills charged.
const QString ChartSums = QStringLiteral("SUM(d.qty) AS totqty, SUM(%1) AS totamt, SUM(d.stax) AS "
                                         "tottax, SUM(d.charged) AS netamt")
                              .arg(BillSql::lineValue(QStringLiteral("d")));

} // namespace

namespace SummaryQueries {

ReportQuery tableSummary(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(QStringLiteral("SELECT tabmast.tcode AS tcode, tabmast.tno AS tno, s.totqty AS "
                             "totqty, s.totamt AS totamt FROM (SELECT bill.tabno AS tabno, "
                             "SUM(bill.qty) AS totqty, SUM(")
              + BillSql::lineValue(QStringLiteral("bill")) + QStringLiteral(") AS totamt"));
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
                             "FROM (SELECT bill.item AS item, SUM(bill.qty) AS totqty, SUM(")
              + BillSql::lineValue(QStringLiteral("bill")) + QStringLiteral(") AS totamt"));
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
    // The amounts from N. Tax. to Round Off add up to what the day's bills charged.
    query.add(QStringLiteral("SELECT d.bdate AS bdate, d.charged AS totamt, d.amount AS ntaxamt, "
                             "d.amount1 AS taxamount, d.stax AS tottax, d.addamt - d.disc AS "
                             "totdisc, d.roundoff AS roundoff, d.cash AS netamt, d.credit AS "
                             "totcredit FROM "));
    addDays(query, request, inputs);
    query.add(QStringLiteral(" ORDER BY d.bdate"));
    return query;
}

ReportQuery daySummary(const ReportRequest &request, const ReportInputs &inputs)
{
    // Amount, tax, less discount, add-on and round-off: what the days' bills charged.
    return byWeekday(QStringLiteral("SUM(d.qty) AS totqty, SUM(%1) AS totamt, SUM(d.stax) AS "
                                    "tottax, SUM(d.disc) AS totdisc, SUM(d.addamt) AS totaddamt, "
                                    "SUM(d.roundoff) AS roundoff, SUM(d.charged) AS netamt")
                         .arg(BillSql::lineValue(QStringLiteral("d"))),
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

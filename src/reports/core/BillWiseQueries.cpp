#include "BillWiseQueries.h"

#include "BillSql.h"

#include "ReportSql.h"
#include "SqlDialect.h"

// Each bill-wise sale query sums the lines of the period per bill first (bill.bdate is
// indexed, so a year costs what a year holds) and only then joins the table and the customer
// to the one row per bill: the same rows as joining first, for a fraction of the lookups.
// Grouping by the table's code as well as its name changes nothing, since a code names one
// table.

namespace {

QVariantList periodValues(const ReportRequest &request)
{
    return {ReportSql::date(request.firstDate()), ReportSql::date(request.lastDate())};
}

// The lines of the period (and of the time window when Time From holds one).
void addLinesOfPeriod(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    query.add(QStringLiteral(" FROM bill WHERE ") + ReportSql::between(QStringLiteral("bill.bdate")),
              periodValues(request));
    if (request.hasTimeWindow(inputs))
        query.add(QStringLiteral(" AND ") + ReportSql::between(QStringLiteral("bill.btime")),
                  {ReportSql::time(request.timeFrom()), ReportSql::time(request.timeTo())});
}

// "Only Discount", then the payment option, then the table: always in this order.
void addSaleConditions(ReportQuery &query, const ReportRequest &request, const ReportInputs &inputs)
{
    if (request.onlyDiscount && inputs.onlyDiscount != ReportInputs::OnlyDiscount::None)
        query.add(QStringLiteral(" AND bill.discper <> 0"));
    if (inputs.payment) {
        if (request.payment == ReportRequest::Payment::Cash)
            query.add(QStringLiteral(" AND bill.customer = 0"));
        else if (request.payment == ReportRequest::Payment::Credit)
            query.add(QStringLiteral(" AND bill.customer <> 0"));
    }
    if (inputs.filter && request.filterCode != 0)
        query.add(QStringLiteral(" AND bill.tabno = ?"), {request.filterCode});
}

const QString BillHeader = QStringLiteral(
    "bill.bdate, bill.billno, bill.btime, bill.persons, bill.tabno, bill.customer");

// One row per bill of the lines selected, with its sums: opened here, closed by closeSums().
QString openSums(bool withReference, bool withDiscountPercentage)
{
    QString text = QStringLiteral(
        " FROM (SELECT bill.billno AS billno, bill.bdate AS bdate, bill.btime AS btime, "
        "bill.persons AS persons, bill.tabno AS tabno, bill.customer AS customer, "
        "SUM(bill.amount) AS amount, SUM(bill.amount1) AS amount1, SUM(bill.stax) AS stax, "
        "SUM(bill.disc) AS disc, SUM(bill.addamt) AS addamt, "
        "SUM(bill.disc * -1 + bill.addamt) AS totdisc");
    if (withReference)
        text += QStringLiteral(", bill.ref1 AS ref1");
    if (withDiscountPercentage)
        text += QStringLiteral(", bill.discper AS discper");
    return text;
}

QString closeSums(bool withReference, bool withDiscountPercentage)
{
    QString text = QStringLiteral(" GROUP BY ") + BillHeader;
    if (withReference)
        text += QStringLiteral(", bill.ref1");
    if (withDiscountPercentage)
        text += QStringLiteral(", bill.discper");
    return text
           + QStringLiteral(") b JOIN tabmast ON b.tabno = tabmast.tcode "
                            "JOIN customer ON b.customer = customer.cucode "
                            "JOIN billhead h ON h.billno = b.billno "
                            "ORDER BY b.bdate, b.billno");
}

// The bill's amount is the amount charged, as the billing library stored it.
const QString BillTotal = QStringLiteral("h.charged");

// billno to totaddamt: the columns every bill-wise sale report starts with.
QString saleColumns(const QString &customerName)
{
    return QStringLiteral("SELECT b.billno AS billno, b.bdate AS bdate, b.btime AS btime, "
                          "b.persons AS persons, tabmast.tno AS tno, ")
           + customerName + QStringLiteral(" AS cuname, ") + BillTotal
           + QStringLiteral(" AS totamt, "
                            "CASE WHEN b.stax = 0 THEN ")
           + BillSql::lineValue(QStringLiteral("b"))
           + QStringLiteral(" ELSE b.amount END AS ntaxamt, "
                            "CASE WHEN b.stax <> 0 THEN b.amount1 ELSE 0 END AS taxamount, "
                            "b.stax AS tottax, b.totdisc AS totdisc, b.addamt AS totaddamt, "
                            "h.roundoff AS roundoff");
}

const QString CashOrName = QStringLiteral(
    "CASE WHEN b.customer = 0 THEN '' ELSE customer.cuname END");

ReportQuery sale(const ReportRequest &request,
                 const ReportInputs &inputs,
                 const QString &customerName,
                 bool withDiscountPercentage)
{
    ReportQuery query;
    query.add(saleColumns(customerName));
    query.add(QStringLiteral(", CASE WHEN b.customer = 0 THEN ") + BillTotal
              + QStringLiteral(" ELSE 0 END AS netamt, CASE WHEN b.customer <> 0 THEN ") + BillTotal
              + QStringLiteral(" ELSE 0 END AS totcredit, b.ref1 AS ref1"));
    if (withDiscountPercentage)
        query.add(QStringLiteral(", b.discper AS discper"));
    query.add(openSums(true, withDiscountPercentage));
    addLinesOfPeriod(query, request, inputs);
    addSaleConditions(query, request, inputs);
    query.add(closeSums(true, withDiscountPercentage));
    return query;
}

// vwbill for some bills only: one row per bill, its header from its first line, its sums over
// all its lines rounded to four places. The view itself would sum every bill of the file
// before the period could choose among them. candidates selects the bill numbers; the caller's
// conditions on the header (the first line's date) follow the derived table.
void addBillsOf(ReportQuery &query,
                SqlDialect::Engine engine,
                const QString &candidates,
                const QVariantList &candidateValues)
{
    const auto sum = [engine](const char *column) {
        return SqlDialect::rounded(engine,
                                   QStringLiteral("COALESCE(SUM(bill.%1), 0)")
                                       .arg(QLatin1String(column)));
    };
    query.add(QStringLiteral("(SELECT h.billno AS billno, h.bdate AS bdate, h.btime AS btime, "
                             "h.persons AS persons, h.tabno AS tabno, h.customer AS customer, "
                             "c.charged AS BillAmount, s.tottax AS tottax, s.Totdisc AS Totdisc, "
                             "s.totaddamt AS totaddamt, c.roundoff AS roundoff "
                             "FROM (SELECT bill.billno AS billno, MIN(bill.bcode) AS firstline, ")
                  + sum("stax") + QStringLiteral(" AS tottax, ") + sum("disc")
                  + QStringLiteral(" AS Totdisc, ") + sum("addamt")
                  + QStringLiteral(" AS totaddamt FROM bill WHERE bill.billno IN (") + candidates
                  + QStringLiteral(") GROUP BY bill.billno) s JOIN bill h ON h.bcode = s.firstline "
                                   "JOIN billhead c ON c.billno = s.billno)"),
              candidateValues);
}

// The columns of one bill as it stands (vwbill) or as it stood before a change (vwmodibill).
QString billVersionColumns(const QString &view, const QString &amount, bool present)
{
    QString columns = QStringLiteral(
                          "SELECT %1.billno AS billno, %1.bdate AS bdate, %1.btime AS btime, "
                          "%1.persons AS persons, tabmast.tno AS tno, "
                          "CASE WHEN %1.customer = 0 THEN '' ELSE customer.cuname END AS cuname, "
                          "%1.%2 AS totamt, 0 AS ntaxamt, %1.%2 AS taxamount, %1.tottax AS tottax, "
                          "%1.Totdisc AS Totdisc, %1.totaddamt AS totaddamt, %3 AS roundoff, "
                          "CASE WHEN %1.customer = 0 THEN %1.%2 ELSE 0 END AS netamt, "
                          "CASE WHEN %1.customer <> 0 THEN %1.%2 ELSE 0 END AS totcredit, ")
                          .arg(view,
                               amount,
                               // A version kept by a correction is its rows as they were.
                               present ? view + QStringLiteral(".roundoff") : QStringLiteral("0"));
    // A bill as it stands has no date of change: NULL, which a date column can hold.
    columns += present ? QStringLiteral("'' AS \"user\", NULL AS ddate, NULL AS dtime")
                       : QStringLiteral("%1.\"user\" AS \"user\", %1.ddate AS ddate, "
                                        "%1.dtime AS dtime")
                             .arg(view);
    return columns + QStringLiteral(" FROM ");
}

QString versionJoins(const QString &view)
{
    return QStringLiteral(" JOIN tabmast ON %1.tabno = tabmast.tcode "
                          "JOIN customer ON %1.customer = customer.cucode")
        .arg(view);
}

} // namespace

namespace BillWiseQueries {

ReportQuery dailySale(const ReportRequest &request, const ReportInputs &inputs)
{
    return sale(request, inputs, CashOrName, false);
}

ReportQuery discountReport(const ReportRequest &request, const ReportInputs &inputs)
{
    return sale(request, inputs, CashOrName, true);
}

ReportQuery tableWiseBill(const ReportRequest &request, const ReportInputs &inputs)
{
    return sale(request, inputs, QStringLiteral("customer.cuname"), false);
}

ReportQuery debtorReport(const ReportRequest &request, const ReportInputs &inputs)
{
    ReportQuery query;
    query.add(saleColumns(CashOrName) + openSums(false, false));
    addLinesOfPeriod(query, request, inputs);
    // The customer condition alone keeps cash bills out, a customer chosen or not.
    if (request.filterCode != 0)
        query.add(QStringLiteral(" AND bill.customer = ?"), {request.filterCode});
    else
        query.add(QStringLiteral(" AND bill.customer <> 0"));
    query.add(closeSums(false, false));
    return query;
}

ReportQuery outstandingBills(const ReportRequest &request, const ReportInputs &)
{
    ReportQuery query;
    query.add(QStringLiteral(
        "SELECT vwbill.billno AS billno, vwbill.bdate AS bdate, vwbill.btime AS btime, "
        "CASE WHEN vwbill.customer = 0 THEN '' ELSE customer.cuname END AS cuname, "
        "vwbill.BillAmount AS totamt, rcpt1.rcode AS RCode, rcpt1.amount AS Amount FROM "));
    QString candidates = QStringLiteral("SELECT bill.billno FROM bill WHERE ")
                         + ReportSql::between(QStringLiteral("bill.bdate"))
                         + QStringLiteral(" AND bill.customer <> 0");
    QVariantList candidateValues = periodValues(request);
    if (request.filterCode != 0) {
        candidates += QStringLiteral(" AND bill.customer = ?");
        candidateValues << request.filterCode;
    }
    addBillsOf(query, request.engine, candidates, candidateValues);
    query.add(QStringLiteral(" vwbill JOIN customer ON vwbill.customer = customer.cucode "
                             "LEFT JOIN rcpt1 ON vwbill.billno = rcpt1.regno WHERE ")
                  + ReportSql::between(QStringLiteral("vwbill.bdate"))
                  + QStringLiteral(" AND customer.cucode <> 0"),
              periodValues(request));
    // What PendingBills calls xDueAmount: the bill less the receipts that settle it.
    if (!request.printAll)
        query.add(QStringLiteral(" AND ")
                  + SqlDialect::rounded(
                      request.engine,
                      QStringLiteral(
                          "vwbill.BillAmount - (SELECT COALESCE(SUM(r.amount), 0) FROM rcpt1 r "
                          "WHERE r.regno = vwbill.billno)"))
                  + QStringLiteral(" > 0"));
    if (request.filterCode != 0)
        query.add(QStringLiteral(" AND customer.cucode = ?"), {request.filterCode});
    // A bill's receipts in the order they were made.
    query.add(QStringLiteral(" ORDER BY vwbill.bdate, vwbill.billno, rcpt1.rcode, rcpt1.rref"));
    return query;
}

ReportQuery dailySaleWithModified(const ReportRequest &request, const ReportInputs &inputs)
{
    const QString changedInPeriod = QStringLiteral("SELECT modibill.billno FROM modibill WHERE ")
                                    + ReportSql::between(QStringLiteral("modibill.ddate"));
    ReportQuery query;
    query.add(billVersionColumns(QStringLiteral("vwbill"), QStringLiteral("BillAmount"), true));
    addBillsOf(query, request.engine, changedInPeriod, periodValues(request));
    query.add(QStringLiteral(" vwbill") + versionJoins(QStringLiteral("vwbill")));
    // The time boxes filter nothing here: an empty Time From leaves the earlier versions out.
    if (!request.hasTimeWindow(inputs))
        return query.add(QStringLiteral(" ORDER BY 2, 1"));
    query.add(QStringLiteral(" UNION ALL "));
    query.add(billVersionColumns(QStringLiteral("vwmodibill"),
                                 QStringLiteral("modiBillAmount"),
                                 false)
                  + QStringLiteral("vwmodibill") + versionJoins(QStringLiteral("vwmodibill"))
                  + QStringLiteral(" WHERE ")
                  + ReportSql::between(QStringLiteral("vwmodibill.ddate")),
              periodValues(request));
    // Each bill as it stands first, then its earlier versions in the order they were changed.
    query.add(QStringLiteral(" ORDER BY 2, 1, 16 NULLS FIRST, 17 NULLS FIRST"));
    return query;
}

} // namespace BillWiseQueries

/*
 * Tests that the report builder turns a named report definition and a short line of request words
 * into the right rows, by comparing previews with expected CSV files, listing the bill numbers
 * each filter lets through and checking the column names the layouts read. Every case goes through
 * the local build helper, which checks the request before building. It also checks the
 * process-wide state a build leaves behind: the period stored in DrillDownRequest for a
 * drill-down, and the detail and summary row sets kept by SharedRowSets. The remaining tests cover
 * chart type parsing and that filter values reach the query as bound values.
 */
#include "DrillDownRequest.h"
#include "PreviewGridModel.h"
#include "ReportBuild.h"
#include "ReportChart.h"
#include "ReportDefinition.h"
#include "ReportRowSet.h"
#include "ReportsFixture.h"
#include "SharedRowSets.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

namespace {

// Looks up the report definition by name, turns the words into a request for it and builds its
// rows against the fixture's database, so each test states a case in one line.
std::shared_ptr<ReportRowSet> build(const ReportsFixture &fixture,
                                    const QString &name,
                                    const QString &words)
{
    const ReportDefinition &report = ReportsFixture::report(name);
    const ReportRequest request = ReportsFixture::request(report, words);
    // A refused request calls qFatal, which stops the whole test run rather than failing one case,
    // so every words string used here must pass the report's input checks.
    if (const std::optional<RequestRefusal> refusal = request.check(report.inputs))
        qFatal("refused: %s", qPrintable(refusal->message));
    return ReportBuild::BuildReportQuery(fixture.db, report, request);
}

// Reads column 0 of each row as a 64-bit integer, in row order, duplicates included. An empty row
// set gives an empty list. For detail reports column 0 is billno; for summaries it holds the codes
// shown in their first column.
QList<qint64> billNumbers(const ReportRowSet &rows)
{
    QList<qint64> numbers;
    // Rows are read in the row set's own order, so the expected lists in billsListed_data also pin
    // the sort order.
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers << rows.value(row, 0).toLongLong();
    return numbers;
}

} // namespace

// The reports on the fixture's bills: rows and totals as the preview shows them, compared with
// the expected files in expected/.
class TestReportRows : public QObject
{
    Q_OBJECT
private slots:
    // Global data in QtTest: each test function below runs once for every row TestBackend::addRows
    // adds, combined with its own data rows.
    void initTestCase_data() { TestBackend::addRows(); }
    void rowsAndTotals_data();
    void rowsAndTotals();
    void billsListed_data();
    void billsListed();
    void columnsTheLayoutsRead();
    void summaryStoresItsPeriodForTheDrillDown();
    void chartTypes_data();
    void chartTypes();
    void buildReplacesTheProcessWideRows();
    void valuesAreBoundNotSpliced();
};

void TestReportRows::rowsAndTotals_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("expected");
    QTest::addRow("daily sale") << "daily-sale"
                                << ""
                                << "daily-sale.csv";
    // Two filter words together must both hold, so this narrows to the credit bills that have a
    // discount.
    QTest::addRow("daily sale, credit and only discount") << "daily-sale"
                                                          << "credit discount"
                                                          << "daily-sale-credit-discount.csv";
    QTest::addRow("daily sale, cash, evening hours") << "daily-sale"
                                                     << "cash time=20:00:00-23:00:00"
                                                     << "daily-sale-cash-evening.csv";
    QTest::addRow("discount report") << "discount"
                                     << ""
                                     << "discount.csv";
    QTest::addRow("table wise bill, table T1") << "table-bill"
                                               << "table=1"
                                               << "table-bill-t1.csv";
    QTest::addRow("debtor report") << "debtor"
                                   << ""
                                   << "debtor.csv";
    QTest::addRow("outstanding bills") << "outstanding"
                                       << ""
                                       << "outstanding.csv";
    QTest::addRow("outstanding bills, all") << "outstanding"
                                            << "all-bills"
                                            << "outstanding-all.csv";
    QTest::addRow("daily sale with modified bills") << "daily-sale-modified"
                                                    << ""
                                                    << "daily-sale-modified.csv";
    // The notime word empties the time from, which these cases treat as the whole day (see the
    // matching case in billsListed_data).
    QTest::addRow("daily sale with modified bills, time from empty")
        << "daily-sale-modified"
        << "notime"
        << "daily-sale-modified-notime.csv";
    // The to date alone widens the period from the default day through 06/03/2024.
    QTest::addRow("table wise sale") << "table-sale"
                                     << "to=06/03/2024"
                                     << "table-sale.csv";
    QTest::addRow("item wise sale, tea") << "item-sale"
                                         << "item=1"
                                         << "item-sale-tea.csv";
    QTest::addRow("deleted bills") << "deleted-modified"
                                   << "from=01/02/2024"
                                   << "deleted.csv";
    QTest::addRow("modified bills") << "deleted-modified"
                                    << "modified"
                                    << "modified.csv";
    QTest::addRow("invoice prints, at least twice") << "invoice-prints"
                                                    << "copies=2"
                                                    << "invoice-prints-2.csv";
    QTest::addRow("table wise summary") << "table-summary"
                                        << ""
                                        << "table-summary.csv";
    QTest::addRow("item wise summary") << "item-summary"
                                       << "from=02/03/2024 to=06/03/2024"
                                       << "item-summary.csv";
    // The week with the Saturday of bill 107, whose one line has no sales tax entered.
    QTest::addRow("date wise summary") << "date-summary"
                                       << "from=02/03/2024 to=06/03/2024"
                                       << "date-summary.csv";
    QTest::addRow("day wise summary") << "day-summary"
                                      << "from=02/03/2024 to=06/03/2024"
                                      << "day-summary.csv";
    // The period and the time window combine: only bills inside both are summed per day.
    QTest::addRow("day wise summary, evening hours") << "day-summary"
                                                     << "from=02/03/2024 to=06/03/2024 "
                                                        "time=20:00:00-23:00:00"
                                                     << "day-summary-evening.csv";
    QTest::addRow("date wise chart") << "date-chart"
                                     << "from=02/03/2024 to=06/03/2024"
                                     << "date-chart.csv";
    QTest::addRow("day wise chart") << "day-chart"
                                    << "from=02/03/2024 to=06/03/2024"
                                    << "day-chart.csv";
}

// Builds the same preview grid the application shows, fills it and renders it as CSV, so the
// expected files cover totals and formatting as well as the rows.
void TestReportRows::rowsAndTotals()
{
    QFETCH(QString, report);
    QFETCH(QString, words);
    QFETCH(QString, expected);
    ReportsFixture fixture;
    const ReportDefinition &definition = ReportsFixture::report(report);
    // The definition's rows, columns and preview totals drive the grid layout; the built row set
    // supplies the data.
    PreviewGridModel grid(definition.rows,
                          definition.columns,
                          definition.previewTotals(),
                          build(fixture, report, words));
    // firstFill from the same previewTotals passed to the constructor picks how the first fill is
    // done.
    grid.FillPreviewGrid(definition.previewTotals().firstFill);
    const QString actual = ReportsFixture::gridCsv(grid);
    // The expected text comes from ReportsFixture::expected for the named file, which is also
    // given the actual text.
    QCOMPARE(actual, ReportsFixture::expected(expected, actual));
}

// Which bills each filter lets through, one case per rule the reports must keep.
void TestReportRows::billsListed_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QList<qint64>>("bills");
    using Bills = QList<qint64>;
    // With no words the default period is one day, 05/03/2024, as the next cases show: widening to
    // 06/03 adds only bill 106.
    QTest::addRow("today only") << "daily-sale"
                                << "" << Bills{101, 102, 103, 104, 105};
    QTest::addRow("a period of two days") << "daily-sale"
                                          << "to=06/03/2024" << Bills{101, 102, 103, 104, 105, 106};
    QTest::addRow("the next day") << "daily-sale"
                                  << "from=06/03/2024 to=06/03/2024" << Bills{106};
    QTest::addRow("cash") << "daily-sale"
                          << "cash" << Bills{101, 102};
    QTest::addRow("credit") << "daily-sale"
                            << "credit" << Bills{103, 104, 105};
    QTest::addRow("only discount") << "daily-sale"
                                   << "discount" << Bills{102, 105};
    QTest::addRow("credit and only discount") << "daily-sale"
                                              << "credit discount" << Bills{105};
    // Bills at exactly 19:00:00 or 21:00:00 must be kept, which is what the inclusive in the case
    // name means.
    QTest::addRow("time window from both ends inclusive")
        << "daily-sale"
        << "time=19:00:00-21:00:00" << Bills{101, 102, 104};
    // Once notime empties the time from, the time to given after it has no effect and the whole
    // day is listed.
    QTest::addRow("time from emptied: whole day whatever time to holds")
        << "daily-sale"
        << "notime time=-10:00:00" << Bills{101, 102, 103, 104, 105};
    QTest::addRow("discount report ignores the bills without") << "discount"
                                                               << "" << Bills{102, 105};
    QTest::addRow("discount report, cash") << "discount"
                                           << "cash" << Bills{102};
    QTest::addRow("table T2, credit") << "table-bill"
                                      << "table=2 credit" << Bills{105};
    // Widened to 06/03, bill 106 still stays out, so the debtor report lists only the credit bills
    // 103 to 105.
    QTest::addRow("debtor report never lists cash bills")
        << "debtor"
        << "to=06/03/2024" << Bills{103, 104, 105};
    QTest::addRow("debtor report for a customer") << "debtor"
                                                  << "customer=2" << Bills{104};
    // Customer code 0 gives the same bills as no customer filter: cash bills are still left out.
    QTest::addRow("debtor report for the cash account lists no cash bill")
        << "debtor"
        << "customer=0" << Bills{103, 104, 105};
    // Bill 103 appears twice because the outstanding report yields one row per RCode/Amount entry;
    // bill 104, paid in full, is left out unless all-bills is given.
    QTest::addRow("outstanding leaves out the bill paid in full") << "outstanding"
                                                                  << "" << Bills{103, 103, 105};
    QTest::addRow("outstanding, all bills") << "outstanding"
                                            << "all-bills" << Bills{103, 103, 104, 105};
    QTest::addRow("outstanding for a customer") << "outstanding"
                                                << "customer=1" << Bills{103, 103};
    QTest::addRow("modified by the date of the change")
        << "daily-sale-modified"
        << "from=06/03/2024 to=06/03/2024" << Bills{103, 103};
    // Table wise sale gives one row per line of a bill, so bill 102 appears once for each of its
    // lines.
    QTest::addRow("table wise sale for one table") << "table-sale"
                                                   << "table=2" << Bills{102, 102, 105};
    QTest::addRow("a bill deleted today from last month: not in today's period")
        << "deleted-modified"
        << "" << Bills{108};
    // Bill 90 belongs to February and is found there even though it was deleted later, giving two
    // rows.
    QTest::addRow("... but in last month's") << "deleted-modified"
                                             << "from=01/02/2024 to=29/02/2024" << Bills{90, 90};
    // Contrast with the daily-sale-modified case above: the same day finds bill 103 there by the
    // change date, but this report filters by the bill's own date and finds nothing.
    QTest::addRow("modified bills by the bill's date, not the date of the change")
        << "deleted-modified"
        << "modified from=06/03/2024 to=06/03/2024" << Bills{};
    QTest::addRow("printed twice, min copies 2") << "invoice-prints"
                                                 << "copies=2" << Bills{101};
    QTest::addRow("min copies 3") << "invoice-prints"
                                  << "copies=3" << Bills{};
    QTest::addRow("min copies 0 keeps every printed bill") << "invoice-prints"
                                                           << "copies=0" << Bills{101, 102, 103};
    // An empty min copies is treated like 0, not refused.
    QTest::addRow("min copies empty keeps every printed bill") << "invoice-prints"
                                                               << "copies=" << Bills{101, 102, 103};
    // Only prints within the period count: widening to 06/03 lets bill 103 reach two copies.
    QTest::addRow("prints counted within the period")
        << "invoice-prints"
        << "to=06/03/2024 copies=2" << Bills{101, 103};
    // For a summary, column 0 holds table codes 1, 2 and 3, the values a drill-down into a table
    // reads.
    QTest::addRow("table summary: the codes a drill-down reads") << "table-summary"
                                                                 << "" << Bills{1, 2, 3};
    // Rows are still one per item name; filtering to group 2 leaves the single item whose code is
    // 2.
    QTest::addRow("item summary of one group, still by item name")
        << "item-summary"
        << "group=2 from=02/03/2024 to=06/03/2024" << Bills{2};
}

void TestReportRows::billsListed()
{
    QFETCH(QString, report);
    QFETCH(QString, words);
    QFETCH(QList<qint64>, bills);
    ReportsFixture fixture;
    // Compares whole lists, so order and repeated bill numbers must match exactly.
    QCOMPARE(billNumbers(*build(fixture, report, words)), bills);
}

// The layouts and the preview read the row set's columns by these names.
void TestReportRows::columnsTheLayoutsRead()
{
    ReportsFixture fixture;
    // Names are compared exactly, with case, since the layouts and preview look columns up by
    // these strings.
    const QStringList sale = {"billno",
                              "bdate",
                              "btime",
                              "persons",
                              "tno",
                              "cuname",
                              "totamt",
                              "ntaxamt",
                              "taxamount",
                              "tottax",
                              "totdisc",
                              "totaddamt",
                              "roundoff",
                              "netamt",
                              "totcredit",
                              "ref1"};
    QCOMPARE(build(fixture, "daily-sale", "")->columnNames(), sale);
    QCOMPARE(build(fixture, "table-bill", "")->columnNames(), sale);
    QCOMPARE(build(fixture, "discount", "")->columnNames(), QStringList(sale) << "discper");
    // The debtor report stops after roundoff, the first 13 columns.
    QCOMPARE(build(fixture, "debtor", "")->columnNames(), sale.mid(0, 13));
    QCOMPARE(build(fixture, "outstanding", "")->columnNames(),
             QStringList({"billno", "bdate", "btime", "cuname", "totamt", "RCode", "Amount"}));
    // After the first ten sale columns this report spells Totdisc with a capital T and adds who
    // changed the bill and when, in user, ddate and dtime.
    QCOMPARE(build(fixture, "daily-sale-modified", "")->columnNames(),
             QStringList(sale.mid(0, 10)) << "Totdisc"
                                          << "totaddamt"
                                          << "roundoff"
                                          << "netamt"
                                          << "totcredit"
                                          << "user"
                                          << "ddate"
                                          << "dtime");
}

// A summary leaves its period for the detail report its preview opens, whether or not the
// preview is then used; a detail report leaves it alone.
void TestReportRows::summaryStoresItsPeriodForTheDrillDown()
{
    // DrillDownRequest is a single process-wide instance, so each build below sees what the one
    // before left.
    ReportsFixture fixture;
    DrillDownRequest &drill = DrillDownRequest::instance();
    // A summary stores its request period even though no preview is opened from it here.
    build(fixture, "date-chart", "from=02/03/2024 to=06/03/2024");
    QCOMPARE(drill.firstDate, QDate(2024, 3, 2));
    QCOMPARE(drill.lastDate, QDate(2024, 3, 6));
    build(fixture, "table-summary", "");
    // With no words the summary stores the default day, 05/03/2024.
    QCOMPARE(drill.firstDate, QDate(2024, 3, 5));
    build(fixture, "table-sale", "from=01/03/2024");
    // A detail build with its own from date leaves the stored period as the summary set it.
    QCOMPARE(drill.firstDate, QDate(2024, 3, 5));
    // The summaries built above also left a shared summary row set behind.
    QVERIFY(SharedRowSets::SummaryRecordset());
}

void TestReportRows::chartTypes_data()
{
    QTest::addColumn<QString>("text");
    // The expected type 0 marks a text the request check must refuse; other values are the chart
    // type number it parses to.
    QTest::addColumn<int>("type"); // 0: refused
    QTest::addRow("starting value: bars") << "3" << 3;
    QTest::addRow("line") << "1" << 1;
    // Leading spaces and words after the number are accepted; only the leading number counts.
    QTest::addRow("pie, with words after the number") << " 4 pie" << 4;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("not a number") << "bars" << 0;
    QTest::addRow("unknown number") << "7" << 0;
    // A fraction is refused rather than rounded or truncated to 2.
    QTest::addRow("a fraction") << "2.5" << 0;
}

// The chart type is checked with the rest of the request, before any row is read.
void TestReportRows::chartTypes()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    const ReportDefinition &report = ReportsFixture::report("day-chart");
    // Builds a request with no words, so only the chart type text set next can cause a refusal.
    ReportRequest request = ReportsFixture::request(report);
    request.chartTypeText = text;
    const std::optional<RequestRefusal> refusal = request.check(report.inputs);
    // Exactly the texts marked 0 must be refused.
    QCOMPARE(refusal.has_value(), type == 0);
    if (refusal) {
        QCOMPARE(refusal->field, RequestRefusal::Field::ChartType);
        // The message quotes the text exactly as given, with spaces and trailing words, e.g. Chart
        // Type "7" is not one of the charts.
        QCOMPARE(refusal->message,
                 QString("Chart Type \"%1\" is not one of the charts: type 1 Line, 2 Area, 3 Bar, "
                         "4 Pie.")
                     .arg(text));
    } else {
        // For an accepted text, typeOf must give the same number, e.g. " 4 pie" gives 4.
        QCOMPARE(int(*ReportChart::typeOf(text)), type);
    }
}

void TestReportRows::buildReplacesTheProcessWideRows()
{
    ReportsFixture fixture;
    // Clears the shared row sets first, so the summary builds of earlier tests do not affect the
    // check that SummaryRecordset starts empty.
    SharedRowSets::close();
    const std::shared_ptr<ReportRowSet> first = build(fixture, "daily-sale", "");
    // Compared as shared pointers, so the shared row set must be the very object build returned,
    // not a copy.
    QCOMPARE(SharedRowSets::ReportRecordset(), first);
    const std::shared_ptr<ReportRowSet> second = build(fixture, "debtor", "");
    QCOMPARE(SharedRowSets::ReportRecordset(), second);
    // Detail builds never fill the summary slot.
    QVERIFY(!SharedRowSets::SummaryRecordset());
    const std::shared_ptr<ReportRowSet> summary = build(fixture, "day-chart", "");
    QCOMPARE(SharedRowSets::SummaryRecordset(), summary);
    // A summary build goes into its own slot and leaves the last detail row set in place.
    QCOMPARE(SharedRowSets::ReportRecordset(), second);
}

// A name with an apostrophe in the data works like any other, and a filter code reaches the
// query only as a bound value.
void TestReportRows::valuesAreBoundNotSpliced()
{
    ReportsFixture fixture;
    // The doubled quote is SQL escaping; the stored name is O'Brien, with a single apostrophe.
    Sql::exec(fixture.db, "UPDATE customer SET cuname = 'O''Brien' WHERE cucode = 1");
    const ReportDefinition &report = ReportsFixture::report("debtor");
    ReportRequest request = ReportsFixture::request(report, "customer=1");
    const ReportQuery query = report.buildQuery(request);
    // Request values stay out of the SQL text: no date from the period appears in it.
    QVERIFY(!query.sql.contains("2024"));
    // The customer code from customer=1 is passed as a bound 64-bit integer value.
    QVERIFY(query.values.contains(QVariant(qint64(1))));
    const std::shared_ptr<ReportRowSet> rows = ReportBuild::BuildReportQuery(fixture.db,
                                                                             report,
                                                                             request);
    // Column 5 is cuname in the debtor layout; the apostrophe must come back unchanged.
    QCOMPARE(rows->value(0, 5).toString(), QString("O'Brien"));
}

// Runs the tests with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReportRows)
#include "tst_reportrows.moc"

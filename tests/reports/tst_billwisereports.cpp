#include "PreviewGridModel.h"
#include "ReportBuild.h"
#include "ReportDefinition.h"
#include "ReportRowSet.h"
#include "ReportsFixture.h"
#include "SharedRowSets.h"
#include "Sql.h"

#include <QTest>

namespace {

std::shared_ptr<ReportRowSet> build(const ReportsFixture &fixture,
                                    const QString &name,
                                    const QString &words)
{
    const ReportDefinition &report = ReportsFixture::report(name);
    const ReportRequest request = ReportsFixture::request(report, words);
    if (const std::optional<RequestRefusal> refusal = request.check(report.inputs))
        qFatal("refused: %s", qPrintable(refusal->message));
    return ReportBuild::BuildReportQuery(fixture.db, report, request);
}

QList<qint64> billNumbers(const ReportRowSet &rows)
{
    QList<qint64> numbers;
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers << rows.value(row, 0).toLongLong();
    return numbers;
}

} // namespace

// The six bill-wise reports on the fixture's bills: rows and totals as the preview shows them,
// compared with the expected files in expected/.
class TestBillWiseReports : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndTotals_data();
    void rowsAndTotals();
    void billsListed_data();
    void billsListed();
    void columnsTheLayoutsRead();
    void buildReplacesTheProcessWideRows();
    void valuesAreBoundNotSpliced();
};

void TestBillWiseReports::rowsAndTotals_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("expected");
    QTest::addRow("daily sale") << "daily-sale"
                                << ""
                                << "daily-sale.csv";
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
    QTest::addRow("daily sale with modified bills, time from empty")
        << "daily-sale-modified"
        << "notime"
        << "daily-sale-modified-notime.csv";
}

void TestBillWiseReports::rowsAndTotals()
{
    QFETCH(QString, report);
    QFETCH(QString, words);
    QFETCH(QString, expected);
    ReportsFixture fixture;
    const ReportDefinition &definition = ReportsFixture::report(report);
    PreviewGridModel grid(definition.rows,
                          definition.columns,
                          definition.previewTotals(),
                          build(fixture, report, words));
    grid.FillPreviewGrid(definition.previewTotals().firstFill);
    const QString actual = ReportsFixture::gridCsv(grid);
    QCOMPARE(actual, ReportsFixture::expected(expected, actual));
}

// Which bills each filter lets through, one case per rule the reports must keep.
void TestBillWiseReports::billsListed_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QList<qint64>>("bills");
    using Bills = QList<qint64>;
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
    QTest::addRow("time window from both ends inclusive")
        << "daily-sale"
        << "time=19:00:00-21:00:00" << Bills{101, 102, 104};
    QTest::addRow("time from emptied: whole day whatever time to holds")
        << "daily-sale"
        << "notime time=-10:00:00" << Bills{101, 102, 103, 104, 105};
    QTest::addRow("discount report ignores the bills without") << "discount"
                                                               << "" << Bills{102, 105};
    QTest::addRow("discount report, cash") << "discount"
                                           << "cash" << Bills{102};
    QTest::addRow("table T2, credit") << "table-bill"
                                      << "table=2 credit" << Bills{105};
    QTest::addRow("debtor report never lists cash bills")
        << "debtor"
        << "to=06/03/2024" << Bills{103, 104, 105};
    QTest::addRow("debtor report for a customer") << "debtor"
                                                  << "customer=2" << Bills{104};
    QTest::addRow("debtor report for the cash account lists no cash bill")
        << "debtor"
        << "customer=0" << Bills{103, 104, 105};
    QTest::addRow("outstanding leaves out the bill paid in full") << "outstanding"
                                                                  << "" << Bills{103, 103, 105};
    QTest::addRow("outstanding, all bills") << "outstanding"
                                            << "all-bills" << Bills{103, 103, 104, 105};
    QTest::addRow("outstanding for a customer") << "outstanding"
                                                << "customer=1" << Bills{103, 103};
    QTest::addRow("modified by the date of the change")
        << "daily-sale-modified"
        << "from=06/03/2024 to=06/03/2024" << Bills{103, 103};
}

void TestBillWiseReports::billsListed()
{
    QFETCH(QString, report);
    QFETCH(QString, words);
    QFETCH(QList<qint64>, bills);
    ReportsFixture fixture;
    QCOMPARE(billNumbers(*build(fixture, report, words)), bills);
}

// The layouts and the preview read the row set's columns by these names.
void TestBillWiseReports::columnsTheLayoutsRead()
{
    ReportsFixture fixture;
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
                              "netamt",
                              "totcredit",
                              "ref1"};
    QCOMPARE(build(fixture, "daily-sale", "")->columnNames(), sale);
    QCOMPARE(build(fixture, "table-bill", "")->columnNames(), sale);
    QCOMPARE(build(fixture, "discount", "")->columnNames(), QStringList(sale) << "discper");
    QCOMPARE(build(fixture, "debtor", "")->columnNames(), sale.mid(0, 12));
    QCOMPARE(build(fixture, "outstanding", "")->columnNames(),
             QStringList({"billno", "bdate", "btime", "cuname", "totamt", "RCode", "Amount"}));
    QCOMPARE(build(fixture, "daily-sale-modified", "")->columnNames(),
             QStringList(sale.mid(0, 10)) << "Totdisc"
                                          << "totaddamt"
                                          << "netamt"
                                          << "totcredit"
                                          << "user"
                                          << "ddate"
                                          << "dtime");
}

void TestBillWiseReports::buildReplacesTheProcessWideRows()
{
    ReportsFixture fixture;
    const std::shared_ptr<ReportRowSet> first = build(fixture, "daily-sale", "");
    QCOMPARE(SharedRowSets::ReportRecordset(), first);
    const std::shared_ptr<ReportRowSet> second = build(fixture, "debtor", "");
    QCOMPARE(SharedRowSets::ReportRecordset(), second);
    QVERIFY(!SharedRowSets::SummaryRecordset());
}

// A name with an apostrophe in the data works like any other, and a filter code reaches the
// query only as a bound value.
void TestBillWiseReports::valuesAreBoundNotSpliced()
{
    ReportsFixture fixture;
    Sql::exec(fixture.db, "UPDATE customer SET cuname = 'O''Brien' WHERE cucode = 1");
    const ReportDefinition &report = ReportsFixture::report("debtor");
    ReportRequest request = ReportsFixture::request(report, "customer=1");
    const ReportQuery query = report.buildQuery(request);
    QVERIFY(!query.sql.contains("2024"));
    QVERIFY(query.values.contains(QVariant(qint64(1))));
    const std::shared_ptr<ReportRowSet> rows = ReportBuild::BuildReportQuery(fixture.db,
                                                                             report,
                                                                             request);
    QCOMPARE(rows->value(0, 5).toString(), QString("O'Brien"));
}

QTEST_GUILESS_MAIN(TestBillWiseReports)
#include "tst_billwisereports.moc"

#include "BillPrintQuery.h"
#include "MemoryRows.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

class TestBillPrintQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void oneRowPerItemAndRate();
    void theBillShowsNoEmptyBlock_data();
    void theBillShowsNoEmptyBlock();
};

void TestBillPrintQuery::oneRowPerItemAndRate()
{
    OrdersFixture fixture;
    // Bill 7: item 1 twice at 300, item 1 once at 320, item 2 once; a cash bill.
    Sql::exec(fixture.db,
              "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
              "amount, amount1, stax, disc, discper, addamt, addper) VALUES "
              "(7, '2026-12-13', '20:00:00', 2, 0, 1, 1, 1, 300, 0, 300, 15, 0, 0, 0, 0),"
              "(7, '2026-12-13', '20:00:00', 2, 0, 1, 2, 2, 100, 200, 0, 0, 0, 0, 0, 0),"
              "(7, '2026-12-13', '20:00:00', 2, 0, 1, 1, 2, 300, 0, 600, 30, 0, 0, 0, 0),"
              "(7, '2026-12-13', '20:00:00', 2, 0, 1, 1, 1, 320, 0, 320, 16, 0, 0, 0, 0),"
              "(8, '2026-12-13', '20:00:00', 2, 0, 1, 1, 9, 300, 0, 2700, 0, 0, 0, 0, 0)");
    QSqlQuery rows = BillPrintQuery::rows(fixture.db, {"Café d'Or", "1 Main St", "", ""}, 7);
    QStringList lines;
    while (rows.next()) {
        QCOMPARE(rows.value("CompanyName").toString(), QStringLiteral("Café d'Or"));
        QCOMPARE(rows.value("cuname").toString(), QStringLiteral("Cash"));
        lines << QString("%1 %2 x %3 = %4 tax %5")
                     .arg(rows.value("iname").toString())
                     .arg(rows.value("qty").toDouble())
                     .arg(rows.value("rate").toDouble())
                     .arg(rows.value("amount").toDouble() + rows.value("amount1").toDouble())
                     .arg(rows.value("stax").toDouble());
    }
    QCOMPARE(lines,
             QStringList({"Paneer Tikka 3 x 300 = 900 tax 45",
                          "Naan 2 x 100 = 200 tax 0",
                          "Paneer Tikka 1 x 320 = 320 tax 16"}));
}

void TestBillPrintQuery::theBillShowsNoEmptyBlock_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<QString>("guest");
    QTest::addColumn<QString>("kot");
    QTest::addColumn<QString>("kotLabel");
    QTest::addColumn<QString>("customerLines");
    QTest::addRow("cash, nothing typed") << 0 << ""
                                         << ""
                                         << ""
                                         << "";
    QTest::addRow("cash, guest named") << 0 << "Mr Rao"
                                       << "K7"
                                       << "KOT K7"
                                       << "Mr Rao";
    QTest::addRow("credit") << 5 << ""
                            << "12"
                            << "KOT 12"
                            << "Customer: Blue Bay Caterers\n4 Marine Drive\n98470 12345";
}

void TestBillPrintQuery::theBillShowsNoEmptyBlock()
{
    QFETCH(int, customer);
    QFETCH(QString, guest);
    QFETCH(QString, kot);
    OrdersFixture fixture;
    Sql::exec(
        fixture.db,
        "UPDATE customer SET cuname = 'Blue Bay Caterers', addr = '4 Marine Drive', addr1 = '', "
        "phone = '98470 12345', email = '' WHERE cucode = 5");
    Sql::exec(fixture.db,
              "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
              "amount, amount1, stax, disc, discper, addamt, addper, ref, ref1, KOTNo) VALUES "
              "(7, '2026-12-13', '20:00:00', 2, ?, 1, 2, 2, 100, 200, 0, 0, 0, 0, 0, 0, ?, "
              "'Manager', ?)",
              {customer, guest, kot});
    const std::shared_ptr<MemoryRows> rows = BillPrintQuery::printRows(fixture.db,
                                                                       {"Café d'Or", "", "", ""},
                                                                       7);
    QCOMPARE(rows->rowCount(), 1);
    const auto column = [&](const QString &name) {
        for (int at = 0; at < rows->columnCount(); ++at) {
            if (rows->columnName(at) == name)
                return rows->value(0, at).toString();
        }
        return QStringLiteral("<no column %1>").arg(name);
    };
    QTEST(column("KOTLabel"), "kotLabel");
    QTEST(column("CustomerLines"), "customerLines");
}

QTEST_GUILESS_MAIN(TestBillPrintQuery)
#include "tst_billprintquery.moc"

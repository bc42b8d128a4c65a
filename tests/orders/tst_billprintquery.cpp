/*
 * Checks that BillPrintQuery::rows returns one row per item and rate of a single bill, and repeats
 * the company header and the customer name on every row.
 */
#include "BillPrintQuery.h"
#include "OrdersFixture.h"
#include "Sql.h"

#include <QTest>

class TestBillPrintQuery : public QObject
{
    Q_OBJECT
private slots:
    void oneRowPerItemAndRate();
};

// Item 1 at rate 300 appears with quantities 1 and 2, so it must merge into 3, with amount1 300 +
// 600 = 900 and tax 15 + 30 = 45. The line at 320 stays apart. Bill 8 must not appear at all. Naan
// carries its 200 in amount rather than amount1, which is why the two are added when reading.
// Customer 0 must read as Cash.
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
    // The lists are compared in order, so the query's row order is part of what is checked.
    QCOMPARE(lines,
             QStringList({"Paneer Tikka 3 x 300 = 900 tax 45",
                          "Naan 2 x 100 = 200 tax 0",
                          "Paneer Tikka 1 x 320 = 320 tax 16"}));
}

QTEST_GUILESS_MAIN(TestBillPrintQuery)
#include "tst_billprintquery.moc"

#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"

#include <QTest>

class TestOrderBook : public QObject
{
    Q_OBJECT
private slots:
    void linesShowMasterRatesByTaxClass();
    void replaceLinesRebuildsInGridOrder();
    void moveOrder_data();
    void moveOrder();
    void failedMoveChangesNothing();
    void lookups();
};

void TestOrderBook::linesShowMasterRatesByTaxClass()
{
    OrdersFixture fixture;
    const QList<OrderBook::Line> lines = OrderBook(fixture.db).lines(1);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].itemName, QStringLiteral("Paneer Tikka"));
    QCOMPARE(lines[0].rate, Money::fromWhole(300)); // not the 280 the order was taken at
    QCOMPARE(lines[0].taxable, Money::fromWhole(300));
    QVERIFY(lines[0].nonTaxable.isZero());
    QCOMPARE(lines[1].nonTaxable, Money::fromWhole(100));
    QCOMPARE(lines[1].persons, qint64(2));
    QCOMPARE(lines[1].tableTime, QStringLiteral("07:45 PM"));
    QCOMPARE(lines[1].kotNo, QStringLiteral("K1"));
    QCOMPARE(OrderBook(fixture.db).proposedBillNumber(), qint64(1));
    Sql::exec(fixture.db, "INSERT INTO bill (billno) VALUES (41)");
    QCOMPARE(OrderBook(fixture.db).proposedBillNumber(), qint64(42));
}

void TestOrderBook::replaceLinesRebuildsInGridOrder()
{
    OrdersFixture fixture;
    OrderBook(fixture.db).replaceLines(1, 3, {{2, Money::fromWhole(4), Money::fromWhole(100)}}, "K9");
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 1);
    QCOMPARE(fixture.count("SELECT qty FROM bill1 WHERE tabno = 1 AND item = 2 AND KOTNo = 'K9'"),
             4);
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 1"), 3);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1); // stays occupied
}

void TestOrderBook::moveOrder_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<bool>("targetBusy");
    QTest::addColumn<int>("linesOnTarget");
    QTest::addColumn<int>("oldFlag");
    QTest::addRow("to a free table") << qint64(2) << false << 2 << 0;
    QTest::addRow("merge onto an occupied table") << qint64(2) << true << 3 << 0;
    QTest::addRow("onto itself") << qint64(1) << true << 2 << 1;
}

void TestOrderBook::moveOrder()
{
    QFETCH(qint64, target);
    QFETCH(bool, targetBusy);
    QFETCH(int, linesOnTarget);
    QFETCH(int, oldFlag);
    OrdersFixture fixture;
    if (targetBusy && target == 2)
        Sql::execScript(fixture.db,
                        "INSERT INTO bill1 (tabno, item, qty) VALUES (2, 1, 1); "
                        "UPDATE tabmast SET flag = 1, persons = 4 WHERE tcode = 2");
    OrderBook(fixture.db).moveOrder(1, target);
    QCOMPARE(fixture.count(QString("SELECT count(*) FROM bill1 WHERE tabno = %1").arg(target)),
             linesOnTarget);
    QCOMPARE(fixture.count(QString("SELECT flag FROM tabmast WHERE tcode = %1").arg(target)), 1);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), oldFlag);
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 1"), 2); // stays with the old
}

void TestOrderBook::failedMoveChangesNothing()
{
    OrdersFixture fixture;
    Sql::exec(fixture.db,
              "CREATE TRIGGER refuse BEFORE UPDATE OF flag ON tabmast WHEN new.flag = 1 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, OrderBook(fixture.db).moveOrder(1, 2));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
}

void TestOrderBook::lookups()
{
    OrdersFixture fixture;
    const OrderBook book(fixture.db);
    QCOMPARE(book.itemCodeByName("Naan"), std::optional<qint64>(2));
    QVERIFY(!book.itemCodeByName("naan ").has_value());
    QCOMPARE(book.accountDiscount(5), std::optional<Money>(Money::fromText("7.5")));
    QVERIFY(!book.accountDiscount(0).has_value()); // the cash row proposes nothing
    QVERIFY(book.isOccupied(1));
    QVERIFY(!book.isOccupied(2));
}

QTEST_GUILESS_MAIN(TestOrderBook)
#include "tst_orderbook.moc"

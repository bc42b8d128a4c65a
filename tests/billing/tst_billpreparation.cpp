#include "BillPreparation.h"
#include "Clock.h"
#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

using Field = BillPreparation::Field;
using Refusal = BillPreparation::Refusal;

class TestBillPreparation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(20, 15, 30))); }
    void cleanup() { Clock::clearFixed(); }
    void storesEveryRowWithItsFinalTax();
    void refusalsLeaveEverythingAsItWas_data();
    void refusalsLeaveEverythingAsItWas();
    void failureHalfwayLeavesTheOrder();
    void tableWithoutLinesIsFreed();

private:
    static BillSettings settings();
    static BillRequest request(const QSqlDatabase &db);
};

BillSettings TestBillPreparation::settings()
{
    BillSettings settings;
    settings.taxRate = Money::fromText("5");
    settings.perPerson = 100;
    return settings;
}

// Table 1's order as the panel shows it, nothing changed.
BillRequest TestBillPreparation::request(const QSqlDatabase &db)
{
    BillRequest request;
    request.order = OrderEdit::unchanged(OrderBook(db).order(1));
    request.billNumber = 125;
    request.date = QDate(2026, 12, 12);
    request.persons = 2;
    request.account = 5;
    request.customerName = "Mr O'Neil";
    request.reference = "Manager";
    request.kotNo = "K1";
    request.discountPercent = Money::fromWhole(10);
    request.tableTime = "07:45 PM";
    return request;
}

void TestBillPreparation::storesEveryRowWithItsFinalTax()
{
    OrdersFixture fixture;
    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, settings())
                                                 .prepare(request(fixture.db));
    QVERIFY2(!outcome.refusal, qPrintable(outcome.refusal.value_or(Refusal()).message));
    QVERIFY(outcome.stored);
    QCOMPARE(outcome.billNumber, qint64(125));

    QSqlQuery rows = Sql::exec(fixture.db,
                               "SELECT billno, bdate, btime, persons, customer, tabno, item, qty, "
                               "rate, amount, amount1, stax, disc, discper, addamt, addper, ref, "
                               "ttime, ref1, KOTNo FROM bill ORDER BY bcode");
    const QList<QVariantList> expected
        = {{125, "2026-12-12", "20:15:30",  2,          5,         1,    1,
            1.0, 300.0,        0.0,         300.0,      13.5,      30.0, 10.0,
            0.0, 0.0,          "Mr O'Neil", "07:45 PM", "Manager", "K1"},
           {125, "2026-12-12", "20:15:30",  2,          5,         1,    2,
            1.0, 100.0,        100.0,       0.0,        -0.5,      10.0, 10.0,
            0.0, 0.0,          "Mr O'Neil", "07:45 PM", "Manager", "K1"}};
    for (const QVariantList &row : expected) {
        QVERIFY(rows.next());
        for (int column = 0; column < row.size(); ++column)
            QCOMPARE(Sql::plainValue(rows.value(column)).toString(), row[column].toString());
    }
    QVERIFY(!rows.next());
    QCOMPARE(fixture.count("SELECT BillAmount FROM vwbill WHERE billno = 125"), 373);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 0);
}

// The refusals that only the data file can tell; a box that does not read never gets here
// (tst_billrequestcheck).
void TestBillPreparation::refusalsLeaveEverythingAsItWas_data()
{
    QTest::addColumn<QString>("setup");   // SQL run first
    QTest::addColumn<QString>("message"); // the start of the refusal
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("critical");
    QTest::addRow("bill number taken")
        << "INSERT INTO bill (billno, item) VALUES (125, 1)"
        << "Bill No. already exist.." << int(Field::BillNumber) << false;
    QTest::addRow("item gone from the master")
        << "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 17, 1, 10)"
        << "The order holds item codes that are no longer in the item master: 17."
        << int(Field::None) << true;
}

void TestBillPreparation::refusalsLeaveEverythingAsItWas()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, critical);
    OrdersFixture fixture;
    Sql::exec(fixture.db, setup);
    const int billRows = fixture.count("SELECT count(*) FROM bill");
    const int orderLines = fixture.count("SELECT count(*) FROM bill1");

    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, settings())
                                                 .prepare(request(fixture.db));
    QVERIFY(!outcome.stored);
    QVERIFY(outcome.refusal);
    QVERIFY2(outcome.refusal->message.startsWith(message), qPrintable(outcome.refusal->message));
    QCOMPARE(int(outcome.refusal->field), focus);
    QCOMPARE(outcome.refusal->critical, critical);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), billRows);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), orderLines);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
}

void TestBillPreparation::failureHalfwayLeavesTheOrder()
{
    OrdersFixture fixture;
    // The database refuses the second line of the bill.
    TestBackend::refuse(fixture.db,
                        "AFTER INSERT",
                        "bill",
                        "(SELECT count(*) FROM bill) > 1",
                        "disk full");
    QVERIFY_THROWS_EXCEPTION(DbError,
                             BillPreparation(fixture.db, settings()).prepare(request(fixture.db)));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), 0);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
}

void TestBillPreparation::tableWithoutLinesIsFreed()
{
    OrdersFixture fixture;
    Sql::exec(fixture.db, "DELETE FROM bill1");
    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, settings())
                                                 .prepare(request(fixture.db));
    QVERIFY(!outcome.refusal);
    QVERIFY(!outcome.stored);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 0);
}

QTEST_GUILESS_MAIN(TestBillPreparation)
#include "tst_billpreparation.moc"

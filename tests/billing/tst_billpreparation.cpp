#include "BillPreparation.h"
#include "Clock.h"
#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"

#include <QTest>

using Field = BillPreparation::Field;

class TestBillPreparation : public QObject
{
    Q_OBJECT
private slots:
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
    request.billNumber = "125";
    request.date = "12/12/2026";
    request.persons = "2";
    request.credit = true;
    request.account = 5;
    request.customerName = "Mr O'Neil";
    request.reference = "Manager";
    request.kotNo = "K1";
    request.discountPercent = "10";
    request.addOnPercent = "0";
    request.tableTime = "07:45 PM";
    return request;
}

void TestBillPreparation::storesEveryRowWithItsFinalTax()
{
    OrdersFixture fixture;
    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, settings())
                                                 .prepare(request(fixture.db));
    QVERIFY2(outcome.refusal.isEmpty(), qPrintable(outcome.refusal));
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
            QCOMPARE(rows.value(column).toString(), row[column].toString());
    }
    QVERIFY(!rows.next());
    QCOMPARE(fixture.count("SELECT BillAmount FROM vwbill WHERE billno = 125"), 373);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 0);
}

void TestBillPreparation::refusalsLeaveEverythingAsItWas_data()
{
    QTest::addColumn<QString>("setup"); // SQL run first, may be empty
    QTest::addColumn<QString>("field"); // request field changed
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("needReference");
    QTest::addColumn<QString>("message"); // the start of the refusal
    QTest::addColumn<int>("focus");
    QTest::addRow("bill number taken")
        << "INSERT INTO bill (billno, item) VALUES (125, 1)"
        << ""
        << "" << false << "Bill No. already exist.." << int(Field::BillNumber);
    QTest::addRow("discount without reference")
        << ""
        << "reference"
        << "" << true << "Please enter refrance name to continue..." << int(Field::Reference);
    QTest::addRow("zero persons") << ""
                                  << "persons"
                                  << "0" << false << "Please enter the number of persons"
                                  << int(Field::Persons);
    QTest::addRow("empty persons")
        << ""
        << "persons"
        << "" << false << "Please enter the number of persons" << int(Field::Persons);
    QTest::addRow("bad date") << ""
                              << "date"
                              << "31/02/2026" << false << "Please enter the bill date"
                              << int(Field::Date);
    QTest::addRow("credit without account")
        << ""
        << "account"
        << "" << false << "Please choose the account" << int(Field::Account);
    QTest::addRow("bill number of twenty digits")
        << ""
        << "billNumber"
        << "99999999999999999999" << false << "Please enter a bill number from 1 to 999999999."
        << int(Field::BillNumber);
    QTest::addRow("bill number at SQLite's limit")
        << ""
        << "billNumber"
        << "9223372036854775807" << false << "Please enter a bill number from 1 to 999999999."
        << int(Field::BillNumber);
    QTest::addRow("a thousand persons")
        << ""
        << "persons"
        << "1000" << false << "Please enter the number of persons (from 1 to 999)"
        << int(Field::Persons);
    QTest::addRow("discount above 100")
        << ""
        << "discount"
        << "150" << false << "Disc % must be a number from 0 to 100."
        << int(Field::DiscountPercent);
    QTest::addRow("negative add-on")
        << ""
        << "addOn"
        << "-5" << false << "Add % must be a number from 0 to 100." << int(Field::AddOnPercent);
    QTest::addRow("item gone from the master")
        << "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 17, 1, 10)"
        << ""
        << "" << false << "The order holds item codes that are no longer in the item master: 17."
        << int(Field::None);
}

void TestBillPreparation::refusalsLeaveEverythingAsItWas()
{
    QFETCH(QString, setup);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, needReference);
    QFETCH(QString, message);
    QFETCH(int, focus);
    OrdersFixture fixture;
    if (!setup.isEmpty())
        Sql::exec(fixture.db, setup);
    BillRequest changed = request(fixture.db);
    if (field == "reference")
        changed.reference = value;
    else if (field == "persons")
        changed.persons = value;
    else if (field == "date")
        changed.date = value;
    else if (field == "account")
        changed.account.reset();
    else if (field == "billNumber")
        changed.billNumber = value;
    else if (field == "discount")
        changed.discountPercent = value;
    else if (field == "addOn")
        changed.addOnPercent = value;
    BillSettings rules = settings();
    rules.referenceRequired = needReference;
    const int billRows = fixture.count("SELECT count(*) FROM bill");
    const int orderLines = fixture.count("SELECT count(*) FROM bill1");

    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, rules).prepare(changed);
    QVERIFY(!outcome.stored);
    QVERIFY2(outcome.refusal.startsWith(message), qPrintable(outcome.refusal));
    QCOMPARE(int(outcome.field), focus);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), billRows);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), orderLines);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
}

void TestBillPreparation::failureHalfwayLeavesTheOrder()
{
    OrdersFixture fixture;
    // The database refuses the second line of the bill.
    Sql::exec(fixture.db,
              "CREATE TRIGGER refuse AFTER INSERT ON bill WHEN (SELECT count(*) FROM "
              "bill) > 1 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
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
    QVERIFY(outcome.refusal.isEmpty());
    QVERIFY(!outcome.stored);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 0);
}

QTEST_GUILESS_MAIN(TestBillPreparation)
#include "tst_billpreparation.moc"

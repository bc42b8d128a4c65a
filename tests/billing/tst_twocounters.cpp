#include "BillPreparation.h"
#include "DataFile.h"
#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"

#include <QSqlQuery>
#include <QTest>

using State = OrderBook::OrderState;
using Refusal = BillPreparation::Refusal;

namespace {

BillRequest billFor(const OrderEdit &order, qint64 billNumber)
{
    BillRequest request;
    request.order = order;
    request.billNumber = billNumber;
    request.date = QDate(2026, 12, 13);
    request.persons = 2;
    return request;
}

} // namespace

// Counter A has table 1's order on screen and changes it; counter B, a second program on the
// same data file, works on the same table meanwhile.
class TestTwoCounters : public QObject
{
    Q_OBJECT
private slots:
    void secondCounterMeanwhile_data();
    void secondCounterMeanwhile();
    void aReportReadingStopsNoCounter();
};

void TestTwoCounters::secondCounterMeanwhile_data()
{
    QTest::addColumn<QString>("counterB");
    QTest::addColumn<QString>("counterA"); // update, bill or move (to table 2)
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("linesOnT1"); // afterwards
    QTest::addColumn<int>("billRows");

    QTest::addRow("a line added elsewhere survives Update")
        << "add line"
        << "update" << int(State::AsRead) << 3 << 0;
    QTest::addRow("a line added elsewhere moves with the order")
        << "add line"
        << "move" << int(State::AsRead) << 0 << 0;
    QTest::addRow("a bill is refused when a line was added elsewhere")
        << "add line"
        << "bill" << int(State::Changed) << 3 << 0;
    QTest::addRow("Update after a bill elsewhere: refused, nothing resurrected")
        << "bill"
        << "update" << int(State::Gone) << 0 << 2;
    QTest::addRow("a second bill of the same order is refused")
        << "bill"
        << "bill" << int(State::Gone) << 0 << 2;
    QTest::addRow("Update after the order moved elsewhere is refused")
        << "move"
        << "update" << int(State::Gone) << 0 << 0;
    QTest::addRow("billed and opened again elsewhere: the new order is not touched")
        << "bill and reopen"
        << "update" << int(State::Gone) << 1 << 2;
    QTest::addRow("the line changed here was changed elsewhere")
        << "change naan"
        << "update" << int(State::Changed) << 2 << 0;
    QTest::addRow("another line changed elsewhere does not stop Update")
        << "change paneer"
        << "update" << int(State::AsRead) << 2 << 0;
    QTest::addRow("a bill is refused when a line changed elsewhere")
        << "change paneer"
        << "bill" << int(State::Changed) << 2 << 0;
}

void TestTwoCounters::secondCounterMeanwhile()
{
    QFETCH(QString, counterB);
    QFETCH(QString, counterA);
    OrdersFixture fixture;
    QSqlDatabase other = DataFile::openExisting(fixture.filePath("orders.db"));

    // A reads the order and takes the Naan line from 1 to 3.
    OrderBook here(fixture.db);
    const TableOrder shown = here.order(1);
    OrderEdit edit = OrderEdit::unchanged(shown);
    OrderLine naan = shown.lines[1];
    naan.quantity = Money::fromWhole(3);
    edit.changes.changed = {{shown.lines[1], naan}};

    OrderBook there(other);
    const OrderEdit seenThere = OrderEdit::unchanged(there.order(1));
    if (counterB == "add line") {
        Sql::exec(other, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 1, 5, 300)");
    } else if (counterB.startsWith("bill")) {
        QVERIFY(BillPreparation(other, BillSettings()).prepare(billFor(seenThere, 7)).stored);
        if (counterB == "bill and reopen") {
            Sql::exec(other, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 2, 1, 100)");
            QVERIFY(there.openIfFree(1, 4, "09:30 PM"));
        }
    } else if (counterB == "move") {
        QCOMPARE(there.moveOrder(seenThere, 2), State::AsRead);
    } else if (counterB == "change naan") {
        Sql::exec(other, "UPDATE bill1 SET qty = 2 WHERE item = 2");
    } else if (counterB == "change paneer") {
        Sql::exec(other, "UPDATE bill1 SET qty = 2 WHERE item = 1");
    } else if (counterB == "raise naan rate") {
        Sql::exec(other, "UPDATE itmmast SET rate = 110 WHERE icode = 2");
    }

    State state = State::AsRead;
    if (counterA == "update") {
        state = here.saveChanges(edit);
    } else if (counterA == "move") {
        state = here.moveOrder(edit, 2);
    } else {
        const BillPreparation::Outcome outcome = BillPreparation(fixture.db, BillSettings())
                                                     .prepare(billFor(edit, 8));
        state = outcome.orderState;
        QCOMPARE(outcome.stored, state == State::AsRead);
    }
    QTEST(int(state), "state");
    QTEST(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), "linesOnT1");
    QTEST(fixture.count("SELECT count(*) FROM bill"), "billRows");
    // A's change is written exactly when A was not refused.
    const int naanThree = fixture.count("SELECT count(*) FROM bill1 WHERE item = 2 AND qty = 3");
    QCOMPARE(naanThree, state == State::AsRead ? 1 : 0);
    DataFile::close(other);
}

// The owner reads a long report while two counters bill: neither waits for the other, and the
// report reads the file as it was when it began.
void TestTwoCounters::aReportReadingStopsNoCounter()
{
    OrdersFixture fixture;
    const QString path = fixture.filePath("orders.db");
    for (int bill = 1; bill <= 200; ++bill)
        Sql::exec(fixture.db,
                  "INSERT INTO bill (billno, bdate, tabno, item, qty, rate, amount) "
                  "VALUES (?, '2026-12-12', 2, 2, 1, 100, 100)",
                  {bill});
    QSqlDatabase report = DataFile::openExisting(path, DataFile::Access::ReadOnly);
    QSqlDatabase other = DataFile::openExisting(path);
    QSqlQuery reading = Sql::exec(report, "SELECT billno FROM bill ORDER BY bcode");
    QVERIFY(reading.next()); // the report is under way

    // Counter A bills table 1; counter B opens table 2, takes an order and bills it.
    const BillPreparation::Outcome first
        = BillPreparation(fixture.db, BillSettings())
              .prepare(billFor(OrderEdit::unchanged(OrderBook(fixture.db).order(1)), 301));
    QVERIFY2(first.stored, qPrintable(first.refusal.value_or(Refusal()).message));
    OrderBook there(other);
    QVERIFY(there.openIfFree(2, 3, "08:15 PM"));
    Sql::exec(other, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (2, 2, 4, 100)");
    const BillPreparation::Outcome second = BillPreparation(other, BillSettings())
                                                .prepare(
                                                    billFor(OrderEdit::unchanged(there.order(2)),
                                                            302));
    QVERIFY2(second.stored, qPrintable(second.refusal.value_or(Refusal()).message));

    int read = 1;
    while (reading.next())
        ++read;
    QCOMPARE(read, 200);
    QCOMPARE(fixture.count("SELECT count(DISTINCT billno) FROM bill"), 202);
    reading.finish();
    DataFile::close(report);
    DataFile::close(other);
}

QTEST_GUILESS_MAIN(TestTwoCounters)
#include "tst_twocounters.moc"

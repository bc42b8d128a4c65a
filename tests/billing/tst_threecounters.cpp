#include "BillPreparation.h"
#include "DataFile.h"
#include "DbError.h"
#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>

#include <functional>
#include <stdexcept>

namespace {

constexpr int Counters = 3;

// The test's own checks inside a counter's thread, where QtTest's macros must not run.
void expect(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

BillSettings settings()
{
    BillSettings settings;
    settings.taxRate = Money::fromText("5");
    settings.perPerson = 100;
    return settings;
}

OrderLine newLine(qint64 item, int quantity)
{
    OrderLine line;
    line.itemCode = item;
    line.quantity = Money::fromWhole(quantity);
    line.rate = Money::fromWhole(item == 1 ? 300 : 100);
    return line;
}

// Runs work once on each of three connections at the same time, each in a thread of its own as
// three counters would; what a counter throws is kept as its failure.
QStringList atThreeCounters(const QString &dataSource,
                            const std::function<void(QSqlDatabase &, int)> &work)
{
    QStringList failures;
    QMutex guard;
    QList<QThread *> threads;
    for (int counter = 0; counter < Counters; ++counter) {
        threads << QThread::create([&, counter] {
            QSqlDatabase db = DataFile::openExisting(dataSource);
            try {
                work(db, counter);
            } catch (const DbError &error) {
                QMutexLocker lock(&guard);
                failures << QStringLiteral("counter %1: %2").arg(counter).arg(error.text());
            } catch (const std::exception &error) {
                QMutexLocker lock(&guard);
                failures << QStringLiteral("counter %1: %2").arg(counter).arg(error.what());
            }
            DataFile::close(db);
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    return failures;
}

} // namespace

// Three counters on one company at once: every bill gets a number of its own without the
// cashier hearing of the race, lines added to one table at several counters all stay, and a
// line changed at two counters is refused at the one that came second, naming the line.
class TestThreeCounters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void billsTakeNumbersOfTheirOwn();
    void ordersMergeAndConflictsAreNamed();
};

void TestThreeCounters::billsTakeNumbersOfTheirOwn()
{
    constexpr int billsEach = 12;
    OrdersFixture fixture;
    for (int table = 10; table < 10 + Counters * billsEach; ++table)
        Sql::exec(fixture.db,
                  "INSERT INTO tabmast (tcode, tno, flag, persons, ttime, disc) VALUES "
                  "(?, ?, 0, 0, '', 0)",
                  {table, QStringLiteral("T%1").arg(table)});
    const QString source = fixture.dataSource;

    QMutex guard;
    QList<qint64> numbers;
    const QStringList failures = atThreeCounters(source, [&](QSqlDatabase &db, int counter) {
        for (int i = 0; i < billsEach; ++i) {
            const qint64 table = 10 + counter * billsEach + i;
            OrderBook book(db);
            book.openIfFree(table, 2, QStringLiteral("08:00 PM"));
            OrderEdit edit = OrderEdit::unchanged(book.order(table));
            edit.changes.added = {newLine(1, 1), newLine(2, 2)};
            expect(book.saveChanges(edit) == OrderBook::OrderState::AsRead, "the order was saved");

            BillRequest request;
            request.order = OrderEdit::unchanged(book.order(table));
            request.billNumber = book.proposedBillNumber();
            request.numberProposed = true;
            request.date = QDate(2024, 3, 5);
            request.persons = 2;
            const BillPreparation::Outcome outcome = BillPreparation(db, settings()).prepare(request);
            expect(!outcome.refusal, "the bill was not refused");
            expect(outcome.orderState == OrderBook::OrderState::AsRead, "the order stood");
            QMutexLocker lock(&guard);
            numbers << outcome.billNumber;
        }
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(numbers.size(), Counters * billsEach);
    QCOMPARE(QSet<qint64>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
    QCOMPARE(fixture.count("SELECT count(*) FROM billhead"), Counters * billsEach);
    QCOMPARE(fixture.count("SELECT count(DISTINCT billno) FROM bill"), Counters * billsEach);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill"), Counters * billsEach * 2);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno >= 10"), 0);
}

void TestThreeCounters::ordersMergeAndConflictsAreNamed()
{
    constexpr int linesEach = 6;
    OrdersFixture fixture; // table 1 holds two lines
    const QString source = fixture.dataSource;

    // Lines added to one table at three counters, one Update at a time each: all of them stay.
    QStringList failures = atThreeCounters(source, [&](QSqlDatabase &db, int) {
        OrderBook book(db);
        for (int i = 0; i < linesEach; ++i) {
            OrderEdit edit = OrderEdit::unchanged(book.order(1));
            edit.changes.added = {newLine(2, 1)};
            expect(book.saveChanges(edit) == OrderBook::OrderState::AsRead, "the line was added");
        }
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2 + Counters * linesEach);

    // The same line changed at the three counters from the order each of them showed: one
    // change is kept, the two others are refused and name the line.
    QSemaphore shown;
    QMutex guard;
    QList<OrderBook::OrderState> states;
    QStringList conflicts;
    failures = atThreeCounters(source, [&](QSqlDatabase &db, int counter) {
        OrderBook book(db);
        const TableOrder order = book.order(1);
        shown.release();
        shown.acquire(Counters); // every counter shows the order before any saves
        shown.release(Counters);
        OrderEdit edit = OrderEdit::unchanged(order);
        OrderLine paneer = order.lines.first();
        paneer.quantity = Money::fromWhole(10 + counter);
        edit.changes.changed = {{order.lines.first(), paneer}};
        const OrderBook::OrderState state = book.saveChanges(edit);
        const std::optional<OrderLine> conflict = book.conflictOf(edit);
        QMutexLocker lock(&guard);
        states << state;
        if (state == OrderBook::OrderState::Changed && conflict)
            conflicts << conflict->itemName;
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(states.count(OrderBook::OrderState::AsRead), 1);
    QCOMPARE(states.count(OrderBook::OrderState::Changed), Counters - 1);
    QCOMPARE(conflicts, QStringList(Counters - 1, QStringLiteral("Paneer Tikka")));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2 + Counters * linesEach);
}

QTEST_GUILESS_MAIN(TestThreeCounters)
#include "tst_threecounters.moc"

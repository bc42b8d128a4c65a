/*
 * Measures concurrent billing. It recreates benchmark tables from 100000 upward, records the bill
 * line count, then starts one thread per counter, each with its own connection, to open, order and
 * bill its own tables. Outcomes go into lists shared under one mutex. After every thread is
 * joined, it returns the elapsed time, the number of stored bills, whether the numbers were unique
 * with no failure, and whether exactly the expected lines were added.
 */
#include "CountersBench.h"

#include "BillPreparation.h"
#include "DataFile.h"
#include "DbError.h"
#include "OrderBook.h"
#include "Sql.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace CountersBench {
namespace {

// Tables of the benchmark's own, far above the generated ones.
constexpr qint64 FirstTable = 100000;
constexpr int LinesEach = 5;

} // namespace

Result run(const QString &dataSource, int counters, int billsEach)
{
    QSqlDatabase setup = DataFile::openExisting(dataSource);
    // Removes tables left by an earlier run so the inserts below don't repeat a code.
    Sql::exec(setup, "DELETE FROM tabmast WHERE tcode >= ?", {FirstTable});
    // One table per bill: 4 counters of 25 bills make tables 100000 to 100099.
    for (int table = 0; table < counters * billsEach; ++table)
        Sql::exec(setup,
                  "INSERT INTO tabmast (tcode, tno, flag, persons, ttime, disc) VALUES "
                  "(?, ?, 0, 0, '', 0)",
                  {FirstTable + table, QStringLiteral("B%1").arg(table)});
    const qint64 linesBefore = Sql::scalar(setup, "SELECT count(*) FROM bill").toLongLong();
    const qint64 rate = Sql::scalar(setup, "SELECT rate FROM itmmast WHERE icode = 1").toLongLong();

    QMutex guard;
    QList<qint64> numbers;
    QStringList failures;
    QList<QThread *> threads;
    QElapsedTimer clock;
    clock.start();
    for (int counter = 0; counter < counters; ++counter) {
        // The lambda shares the mutex and result lists by reference; counter is copied, so each
        // thread keeps its own.
        threads << QThread::create([&, counter] {
            QSqlDatabase db = DataFile::openExisting(dataSource);
            try {
                OrderBook book(db);
                for (int bill = 0; bill < billsEach; ++bill) {
                    // Each counter's range is disjoint: counter 2 with 25 bills each uses 100050
                    // to 100074, so no two threads bill one table.
                    const qint64 table = FirstTable + counter * billsEach + bill;
                    book.openIfFree(table, 2, QStringLiteral("08:00 PM"));
                    OrderEdit edit = OrderEdit::unchanged(book.order(table));
                    for (int line = 0; line < LinesEach; ++line) {
                        OrderLine added;
                        added.itemCode = 1;
                        added.quantity = Money::fromWhole(1 + line);
                        added.rate = Money::fromWhole(rate);
                        edit.changes.added << added;
                    }
                    book.saveChanges(edit);
                    BillRequest request;
                    request.order = OrderEdit::unchanged(book.order(table));
                    request.billNumber = book.proposedBillNumber();
                    request.numberProposed = true;
                    request.date = QDate(2026, 12, 13);
                    request.persons = 2;
                    const BillPreparation::Outcome outcome
                        = BillPreparation(db, BillSettings::read()).prepare(request);
                    // Held only to append the outcome, so the billing itself runs in parallel.
                    QMutexLocker lock(&guard);
                    if (outcome.stored)
                        numbers << outcome.billNumber;
                    else
                        failures << outcome.refusal.value_or(BillPreparation::Refusal()).message;
                }
            } catch (const DbError &error) {
                // A database error ends this counter's remaining bills and is kept as a failure.
                QMutexLocker lock(&guard);
                failures << error.text();
            }
            DataFile::close(db);
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    Result result;
    result.seconds = clock.nsecsElapsed() / 1e9;
    result.bills = int(numbers.size());
    // Any failure makes the run count as not unique, even when the stored numbers all differ.
    result.numbersUnique = QSet<qint64>(numbers.cbegin(), numbers.cend()).size() == numbers.size()
                           && failures.isEmpty();
    // Only this run's lines are compared: 4 counters, 25 bills and 5 lines expect 500 new rows.
    result.linesKept = Sql::scalar(setup, "SELECT count(*) FROM bill").toLongLong() - linesBefore
                       == qint64(counters) * billsEach * LinesEach;
    for (const QString &failure : failures)
        qWarning("%s", qPrintable(failure));
    DataFile::close(setup);
    return result;
}

} // namespace CountersBench

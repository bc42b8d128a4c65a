// kitchen_bench [--tickets N] [--repeat N]: kitchen tickets on printers on the loopback, as the
// counter sends them (TicketMaker, then the KitchenQueue's own thread).
//  1. A ticket of ten lines, from the command (stored, then sent) to the printer's having it
//     whole: median and slowest of --repeat (default 20).
//  2. --tickets tickets (default 1000) in a row to a slow printer that reads a byte every
//     millisecond, while the counter's thread goes on: a timer every 10 ms on that thread
//     measures how late it comes (a screen that waits would show here), and a table's order is
//     read and a line saved every 100 ms, as a cashier would.
// Prints a Markdown table of milliseconds.

#include "BenchArguments.h"
#include "DataFile.h"
#include "KitchenQueue.h"
#include "OrderBook.h"
#include "Schema.h"
#include "Sql.h"
#include "TestPrinter.h"
#include "TicketMaker.h"
#include "TicketStore.h"
#include "TicketText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

const TicketMaker::Sender cashier{QStringLiteral("ORVAN"), QDate(2026, 12, 14), QTime(20, 0)};

double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qMin(values.size() - 1, qsizetype(values.size() * share))];
}

void addLines(const QSqlDatabase &db, int lines)
{
    for (int i = 0; i < lines; ++i)
        Sql::exec(db,
                  QStringLiteral("INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, ?, 1, 10)"),
                  {1 + i % 10});
}

// Waits, running the event loop, until done() or the time is up.
bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int tickets = argument(arguments, QStringLiteral("--tickets"), QStringLiteral("1000"))
                            .toInt();
    const int repeat = argument(arguments, QStringLiteral("--repeat"), QStringLiteral("20")).toInt();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kitchen.db"));
    QSqlDatabase db = DataFile::openOrCreate(path);
    Schema::ensureCompany(db);
    TestPrinter fast;
    TestPrinter slow(TestPrinter::Mode::Slow);
    Sql::execScript(db,
                    QStringLiteral("INSERT INTO itmgrp (gcode, gname, station) VALUES (1, 'Food', "
                                   "1);"
                                   "INSERT INTO tabmast (tcode, tno, flag, persons) VALUES (1, "
                                   "'T1', 1, 4);"));
    for (int item = 1; item <= 10; ++item)
        Sql::exec(db,
                  QStringLiteral("INSERT INTO itmmast (icode, iname, igroup, rate) VALUES (?, ?, "
                                 "1, 10)"),
                  {item, QStringLiteral("Item number %1 of the menu").arg(item)});
    Sql::exec(db,
              QStringLiteral("INSERT INTO station (scode, sname, printer, paper) VALUES (1, "
                             "'Kitchen', ?, 80)"),
              {fast.address()});
    QTextStream out(stdout);
    out << "| measure | median | 99th percentile | slowest |\n|---|---|---|---|\n";

    {
        KitchenQueue queue(path);
        QList<double> times;
        for (int i = 0; i < repeat; ++i) {
            addLines(db, 10);
            const qsizetype before = fast.received().size();
            QElapsedTimer timer;
            timer.start();
            const QList<qint64> made = TicketMaker(db).makeFor(1, cashier);
            queue.sendWaiting();
            // The whole ticket there, up to its cut; what follows is the sender asking the
            // printer for its paper, which does not hold up the kitchen.
            const qsizetype size = TicketText::escPos(*TicketStore(db).ticket(made.constFirst()))
                                       .size();
            if (!waitFor([&] { return fast.received().size() >= before + size; }, 10000))
                qFatal("the ticket did not arrive");
            times << timer.nsecsElapsed() / 1e6;
            waitFor([&] { return fast.closedConnections() > i; }, 10000);
        }
        out << "| ticket of 10 lines, command to printer | "
            << QString::number(percentile(times, 0.5), 'f', 1) << " ms | "
            << QString::number(percentile(times, 0.99), 'f', 1) << " ms | "
            << QString::number(percentile(times, 1.0), 'f', 1) << " ms |\n";
        out.flush();
    }

    Sql::exec(db, QStringLiteral("UPDATE station SET printer = ?"), {slow.address()});
    for (int i = 0; i < tickets; ++i) {
        addLines(db, 1);
        TicketMaker(db).makeFor(1, cashier);
    }
    KitchenQueue queue(path);
    int waiting = -1;
    QObject::connect(&queue, &KitchenQueue::roundDone, [&](int, int left, const QString &error) {
        waiting = left;
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
    });
    QList<double> lateness;
    QList<double> cashierWork;
    QElapsedTimer since;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        lateness << qMax(0.0, since.nsecsElapsed() / 1e6 - 10);
        since.restart();
    });
    QTimer work;
    work.setInterval(100);
    QObject::connect(&work, &QTimer::timeout, [&] {
        QElapsedTimer timer;
        timer.start();
        OrderBook(db).order(1);
        addLines(db, 1);
        cashierWork << timer.nsecsElapsed() / 1e6;
    });
    QElapsedTimer total;
    total.start();
    since.start();
    tick.start();
    work.start();
    queue.sendWaiting();
    if (!waitFor([&] { return waiting == 0; }, tickets * 2000))
        qFatal("the tickets were not all printed");
    out << "| " << tickets << " tickets to a printer reading a byte a millisecond: the counter's "
        << "timer, late by | " << QString::number(percentile(lateness, 0.5), 'f', 1) << " ms | "
        << QString::number(percentile(lateness, 0.99), 'f', 1) << " ms | "
        << QString::number(percentile(lateness, 1.0), 'f', 1) << " ms |\n";
    out << "| meanwhile, a table's order read and a line saved | "
        << QString::number(percentile(cashierWork, 0.5), 'f', 1) << " ms | "
        << QString::number(percentile(cashierWork, 0.99), 'f', 1) << " ms | "
        << QString::number(percentile(cashierWork, 1.0), 'f', 1) << " ms |\n";
    out << "\n"
        << tickets << " tickets printed in " << total.elapsed() / 1000 << " s, "
        << slow.received().size() << " bytes\n";
    DataFile::close(db);
    return 0;
}

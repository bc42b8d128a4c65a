// Times the cashier's operations on a generated company file of a given size.
//   orvan_bench [--rows N] [--repeat R] [--file PATH] [--backend postgresql URI]
// With a server's empty database, the generated file is copied there first (as orvan-migrate
// does) and the operations run on the server.
// Prints a table of medians in milliseconds and the process's peak memory.
//   orvan_bench --report-rows [N...] [--repeat R]
// Times a Daily Sale report of N rows to PDF (1000, 5000 and 31000 when no N is given), the
// median of R runs (3).
//   orvan_bench --report-run N engine|raw|preview [PATH]
// One of those runs, keeping the PDF as PATH.

#include "BenchArguments.h"
#include "BillCorrectionBench.h"
#include "BillPreparation.h"
#include "BillRules.h"
#include "BillingKeys.h"
#include "Clock.h"
#include "CompanyCopy.h"
#include "CompanyOpening.h"
#include "CountersBench.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DataGenerator.h"
#include "OrderBook.h"
#include "OrderLinesModel.h"
#include "ProgramPaths.h"
#include "ReportBenchmark.h"
#include "Schema.h"
#include "Settings.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

double medianMilliseconds(int repeat,
                          const std::function<void()> &setup,
                          const std::function<void()> &operation)
{
    QList<qint64> nanoseconds;
    for (int i = 0; i < repeat; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        operation();
        nanoseconds.append(timer.nsecsElapsed());
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

void refillTable(const QSqlDatabase &db, qint64 table, int lines)
{
    Sql::exec(db, "DELETE FROM bill1 WHERE tabno = ?", {table});
    for (int line = 0; line < lines; ++line)
        Sql::exec(db,
                  "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (?, ?, 2, 100)",
                  {table, 1 + line});
    Sql::exec(db,
              "UPDATE tabmast SET flag = 1, persons = 3, ttime = '08:00 PM' WHERE tcode = ?",
              {table});
}

// The numbers after the option, up to the next option.
QList<int> numbersAfter(const QStringList &arguments, const QString &name)
{
    QList<int> numbers;
    for (qsizetype at = arguments.indexOf(name) + 1; at < arguments.size(); ++at) {
        bool ok = false;
        const int number = arguments[at].toInt(&ok);
        if (!ok)
            break;
        numbers << number;
    }
    return numbers;
}

// Reports need fonts, hence a GUI application; the benchmark needs no display.
int reportBenchmark(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    if (arguments.contains(QStringLiteral("--report-run"))) {
        const qsizetype at = arguments.indexOf(QStringLiteral("--report-run"));
        return ReportBenchmark::runOne(arguments.value(at + 1).toInt(),
                                       arguments.value(at + 2),
                                       arguments.value(at + 3),
                                       out);
    }
    QList<int> rows = numbersAfter(arguments, QStringLiteral("--report-rows"));
    if (rows.isEmpty())
        rows = {1000, 5000, 31000};
    const int repeat = qMax(1, argument(arguments, "--repeat", "3").toInt());
    return ReportBenchmark::run(rows, repeat, out);
}

} // namespace

int main(int argc, char *argv[])
{
    for (int index = 1; index < argc; ++index) {
        const QByteArray option(argv[index]);
        if (option == "--report-rows" || option == "--report-run")
            return reportBenchmark(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qint64 rows = argument(arguments, "--rows", "10000").toLongLong();
    const int repeat = argument(arguments, "--repeat", "50").toInt();
    QTemporaryDir folder;
    ProgramPaths::setPortableFolder(folder.path());
    const QString path = argument(arguments, "--file", folder.filePath("bench.db"));
    QTextStream out(stdout);

    try {
        if (!QFile::exists(path)) {
            QElapsedTimer generation;
            generation.start();
            DataGenerator::createFile(path, {rows}, [](DataGenerator &generator) {
                generator.occupyTables(100, 40, 5);
            });
            out << "generated " << rows << " bill rows in " << generation.elapsed() / 1000.0
                << " s\n";
        }
        WriteIniValue(BillingKeys::TaxRate, "5");
        WriteIniValue(BillingKeys::PerPerson, "100");

        // The operations run on the file, or on the server's copy of it.
        QString source = path;
        if (arguments.contains(QStringLiteral("--backend"))) {
            const qsizetype at = arguments.indexOf(QStringLiteral("--backend"));
            if (arguments.value(at + 1) != QLatin1String("postgresql"))
                qFatal("--backend takes postgresql and the database's address");
            source = arguments.value(at + 2);
            QSqlDatabase server = DataFile::openExisting(source, DataFile::Access::ReadOnly);
            const bool empty = SqlDialect::schemaVersion(server) == 0;
            DataFile::close(server);
            if (empty) {
                QElapsedTimer copying;
                copying.start();
                const CompanyCopy::Outcome copied = CompanyCopy::toServer(path, source);
                out << "copied " << copied.rows << " rows to the server in "
                    << copying.elapsed() / 1000.0 << " s\n";
            }
        }
        QSqlDatabase db = DataFile::openExisting(source);
        Schema::ensureCompany(db);
        auto book = std::make_unique<OrderBook>(db);
        // A file the report benchmark made has no running orders: the cashier's operations
        // need them.
        if (!book->isOccupied(3))
            DataGenerator(db, {rows}).occupyTables(100, 40, 5);
        const qint64 billRows = Sql::scalar(db, "SELECT count(*) FROM bill").toLongLong();

        // Bill Correction opened the first time: the snapshot of every bill built whole. Its
        // upkeep is in place for everything measured after it.
        Sql::exec(db, "DROP TABLE IF EXISTS tmpbill");
        auto correction = std::make_unique<BillCorrectionBench>(db);
        const double firstOpening = medianMilliseconds(1, nullptr, [&] { correction->open(); });

        // The order panel's lines, as it holds them while a table is open.
        OrderLinesModel lines(LineGridLayout::transactionEntries());
        lines.setCatalogue(book->catalogue());
        lines.setRatesFixed(true);

        const double openTable = medianMilliseconds(repeat, nullptr, [&] {
            const TableOrder order = book->order(1);
            lines.setLines(order.lines, order.facts());
            const qint64 number = book->proposedBillNumber();
            Q_UNUSED(number);
        });
        // A later line of an open table: the occupancy read and the line written.
        const double saveLine = medianMilliseconds(repeat, nullptr, [&] {
            if (!book->isOccupied(3))
                qFatal("table 3 is not open");
            Sql::exec(
                db, "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES (3, 7, 1, 100, '')");
        });
        // The order as the panel read it when the table was opened, then the bill: the check
        // that the stored order is still the one shown is part of it.
        OrderEdit shown;
        const auto billTable2 = [&] {
            BillRequest request;
            request.order = shown;
            request.billNumber = book->proposedBillNumber();
            request.date = QDate(2026, 12, 13);
            request.persons = 3;
            request.discountPercent = Money::fromWhole(10);
            request.addOnPercent = Money::fromWhole(5);
            const BillPreparation::Outcome outcome = BillPreparation(db, BillSettings::read())
                                                         .prepare(request);
            if (!outcome.stored)
                qFatal("bill not prepared: %s",
                       qPrintable(outcome.refusal.value_or(BillPreparation::Refusal()).message));
        };
        const auto orderTable2 = [&] {
            refillTable(db, 2, 10);
            shown = OrderEdit::unchanged(book->order(2));
        };
        const double prepareBill = medianMilliseconds(repeat, orderTable2, billTable2);
        // One quantity typed in the grid of the 40-line table, and the figures worked out again
        // from the lines.
        const TableOrder large = book->order(1);
        lines.setLines(large.lines, large.facts());
        int quantity = 1;
        const double panel = medianMilliseconds(repeat, nullptr, [&] {
            lines.setCellText(20, 5, QString::number(1 + quantity++ % 9));
            const BillRules rules(BillSettings::current());
            const BillRules::PanelFigures figures = rules.panel(lines.nonTaxable(),
                                                                lines.taxable(),
                                                                4,
                                                                Money::fromText("10"),
                                                                Money::fromText("5"));
            Q_UNUSED(figures);
        });
        // Bill Correction opened again after five more bills were prepared.
        const double openCorrection = medianMilliseconds(
            repeat,
            [&] {
                for (int bill = 0; bill < 5; ++bill) {
                    orderTable2();
                    billTable2();
                }
            },
            [&] { correction->open(); });
        // Opened again with nothing changed since: nothing to bring, nothing written.
        const double openUnchanged = medianMilliseconds(repeat, nullptr, [&] {
            correction->open();
        });
        // A bill searched for by a number anywhere in the file, then the other moves.
        const qint64 lastBill = Sql::scalar(db, "SELECT max(billno) FROM bill").toLongLong();
        QRandomGenerator random(7);
        const double moveBill = medianMilliseconds(repeat, nullptr, [&] {
            correction->moveToBill(1 + qint64(random.bounded(quint64(lastBill))));
        });
        const double moveNext = medianMilliseconds(repeat, nullptr, [&] { correction->moveNext(); });
        const double movePrevious = medianMilliseconds(repeat, nullptr, [&] {
            correction->movePrevious();
        });
        const double moveFirst = medianMilliseconds(repeat, nullptr, [&] {
            correction->moveFirst();
        });
        const double moveLast = medianMilliseconds(repeat, nullptr, [&] { correction->moveLast(); });
        if (correction->position() < 1)
            qFatal("the last bill has no place");
        const double openingCheck = medianMilliseconds(repeat, nullptr, [&] {
            DataFile::checkTables(db, CompanyOpening::tablesCheckedAtOpening());
        });
        correction.reset();
        book.reset();
        DataFile::close(db);

        // The day's copy of the whole file and its check, beside the file as the program makes
        // it; a few runs, each a full copy.
        const DataFileBackup backup(source, path + QStringLiteral(".bench-backups"), 3);
        const double dailyBackup = medianMilliseconds(std::min(repeat, 3), nullptr, [&] {
            Clock::setFixed(Clock::now().addSecs(1)); // a copy of its own each run
            backup.make();
        });
        QDir(backup.folder()).removeRecursively();

        // Three counters billing together, as the restaurant's evening peak has them.
        const CountersBench::Result counters = CountersBench::run(source, 3, 40);

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        out << "| bill rows | open a table of 40 lines | save one order line | prepare a bill of "
               "10 lines | panel recompute | check at opening | daily backup | open Bill "
               "Correction "
               "| move to another bill | peak memory |\n"
               "|---|---|---|---|---|---|---|---|---|---|\n";
        out << "| " << billRows << " | " << openTable << " ms | " << saveLine << " ms | "
            << prepareBill << " ms | " << panel << " ms | " << openingCheck << " ms | "
            << dailyBackup << " ms | " << openCorrection << " ms | " << moveBill << " ms | "
            << usage.ru_maxrss / 1024 << " MB |\n";
        out << "first opening of Bill Correction (the snapshot built whole): " << firstOpening
            << " ms\n";
        out << "Bill Correction opened with nothing changed: " << openUnchanged
            << " ms; moved to the next bill: " << moveNext << " ms, the previous: " << movePrevious
            << " ms, the first: " << moveFirst << " ms, the last: " << moveLast << " ms\n";
        out << "three counters billing at once: " << counters.bills << " bills of 5 lines in "
            << counters.seconds << " s, " << counters.bills / counters.seconds
            << " bills a second; "
            << (counters.numbersUnique ? "no number given twice" : "NUMBERS GIVEN TWICE OR REFUSED")
            << ", " << (counters.linesKept ? "no line lost" : "LINES LOST") << "\n";
    } catch (const DbError &error) {
        out << "failed: " << error.text() << "\n";
        return 1;
    }
    return 0;
}

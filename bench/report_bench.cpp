// Times each report from Preview to the filled grid on a generated company file, side by side
// with the sqlite3 program running the same query on the same file.
//   orvan_report_bench [--rows N] [--repeat R] [--file PATH] [--from dd/mm/yyyy --to dd/mm/yyyy]
//                      [--sql NAME] [--backend postgresql URI]
// --sql prints the report's query as the sqlite3 program takes it, and nothing else.
// --backend copies the generated file into the server's empty database (as orvan-migrate does)
// and times the reports there, side by side with psql running the same query; on a server the
// work is shared with the server's processes, so both sides are timed by the wall clock.
// The period is the year up to the last bill unless given. Prints a table of medians in
// milliseconds, wall clock and processor time (on a machine others share, the second is the
// steadier). The file is made as orvan_bench makes it, with one bill in fifty of the period
// changed once (the audit copies Daily Sale with Modified Bills and Deleted/Modified Bills
// read), one in a hundred deleted, and every bill printed once, one in ten twice. The
// summaries and charts are timed over the year and again over the four years up to the last
// bill.

#include "BenchArguments.h"
#include "CompanyCopy.h"
#include "DataFile.h"
#include "DataGenerator.h"
#include "PreviewGridModel.h"
#include "ProgramPaths.h"
#include "ReportBuild.h"
#include "ReportCatalogue.h"
#include "ReportCsv.h"
#include "ReportRowReader.h"
#include "ReportRowSet.h"
#include "Schema.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

#include <algorithm>
#include <functional>

namespace {

struct Timing
{
    double wall = 0; // milliseconds
    double cpu = 0;
};

double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The query as the sqlite3 program takes it: each placeholder replaced by its value as a
// literal (the values are the program's own dates, times and codes).
QString withLiterals(const ReportQuery &query)
{
    QString text;
    int next = 0;
    bool quoted = false;
    for (const QChar c : query.sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c != u'?' || quoted) {
            text += c;
            continue;
        }
        const QVariant value = query.values.at(next++);
        text += value.typeId() == QMetaType::QString ? u'\'' + value.toString() + u'\''
                                                     : value.toString();
    }
    return text;
}

void addChangedBills(const QSqlDatabase &db, const QDate &first, const QDate &last)
{
    if (Sql::scalar(db, "SELECT count(*) FROM modibill").toInt() > 0)
        return;
    TransactionGuard transaction(db);
    Sql::exec(
        db,
        "INSERT INTO modibill (billno, bdate, persons, tabno, customer, ref, item, qty, rate, "
        "amount, amount1, stax, disc, discper, addamt, addper, \"user\", ddate, dtime) "
        "SELECT billno, bdate, persons, tabno, customer, ref, item, qty, rate, amount, "
        "amount1, stax, disc, discper, addamt, addper, 'ORVAN', date(bdate, '+1 day'), "
        "'10:15:00' FROM bill WHERE bdate BETWEEN ? AND ? AND billno % 50 = 0",
        {first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    transaction.commit();
}

// The audit copies of deleted bills and the print log, once per file.
void addDeletedAndPrinted(const QSqlDatabase &db, const QDate &first, const QDate &last)
{
    if (Sql::scalar(db, "SELECT count(*) FROM delbill").toInt() > 0)
        return;
    const QVariantList period = {first.toString(Qt::ISODate), last.toString(Qt::ISODate)};
    TransactionGuard transaction(db);
    Sql::exec(db,
              "INSERT INTO delbill (bcode, billno, bdate, persons, tabno, item, qty, rate, amount, "
              "amount1, stax, disc, discper, addamt, addper, \"user\", ddate, dtime) "
              "SELECT bcode, billno, bdate, persons, tabno, item, qty, rate, amount, amount1, "
              "stax, disc, discper, addamt, addper, 'ORVAN', date(bdate, '+1 day'), '11:00:00' "
              "FROM bill WHERE bdate BETWEEN ? AND ? AND billno % 100 = 7",
              period);
    for (const char *copies : {"1 = 1", "billno % 10 = 3"})
        Sql::exec(db,
                  QStringLiteral("INSERT INTO InvoicePrintRep (PDate, PTime, USID, Location, Mode, "
                                 "RegNo) SELECT bdate, btime, 'ORVAN', 0, 0, billno FROM vwbill "
                                 "WHERE bdate BETWEEN ? AND ? AND %1")
                      .arg(QLatin1String(copies)),
                  period);
    transaction.commit();
}

// What the request screen does from Preview to the grid: build the rows, fill the grid, and
// read the cells of the first screenful.
int previewOnce(const QSqlDatabase &db, const ReportDefinition &report, const ReportRequest &request)
{
    const std::shared_ptr<ReportRowSet> rows = ReportBuild::BuildReportQuery(db, report, request);
    PreviewGridModel grid(report.rows, report.columns, report.previewTotals(), rows);
    grid.FillPreviewGrid(report.previewTotals().firstFill);
    for (int row = 0; row < qMin(40, grid.rowCount()); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column)
            grid.cellText(row, column);
    }
    return rows->rowCount();
}

// What orvan-report does after its logon for --format csv: the rows written as they come.
void csvOnce(const QSqlDatabase &db, const ReportDefinition &report, const ReportRequest &request)
{
    QFile nowhere(QStringLiteral("/dev/null"));
    nowhere.open(QIODevice::WriteOnly);
    ReportRowReader rows(db, ReportBuild::queryFor(db, report, request));
    ReportCsv::write(rows, report.columns, nowhere);
}

// The sqlite3 program's own timer over the same query, repeated, written as CSV.
Timing sqliteTiming(const QString &path, const QString &sql, int repeat)
{
    QString script = QStringLiteral(".timer on\n.mode csv\n.output /dev/null\n");
    for (int i = 0; i < repeat; ++i)
        script += sql + QStringLiteral(";\n");
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path});
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    const QString output = QString::fromUtf8(sqlite.readAllStandardOutput());
    QList<double> wall;
    QList<double> cpu;
    static const QRegularExpression runTime(
        QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    for (auto match = runTime.globalMatch(output); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        wall.append(found.captured(1).toDouble() * 1000);
        cpu.append((found.captured(2).toDouble() + found.captured(3).toDouble()) * 1000);
    }
    return {median(wall), median(cpu)};
}

// psql running the same query repeat times, its rows written as CSV to nowhere, by the wall
// clock of the whole program less that of psql running as many empty queries (its start and
// connection): the time to get the rows and write them out, as ours is. psql's own \timing
// would leave its writing out.
Timing psqlTiming(const QString &uri, const QString &sql, int repeat)
{
    const auto run = [&uri, repeat](const QString &query) {
        QString script = QStringLiteral("\\pset format csv\n\\o /dev/null\n");
        for (int i = 0; i < repeat; ++i)
            script += query + QStringLiteral(";\n");
        QProcess psql;
        QElapsedTimer timer;
        timer.start();
        psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), uri});
        psql.write(script.toUtf8());
        psql.closeWriteChannel();
        psql.waitForFinished(-1);
        return timer.nsecsElapsed() / 1e6;
    };
    const double each = (run(sql) - run(QStringLiteral("SELECT 1"))) / repeat;
    return {each, each};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qint64 rows = argument(arguments, "--rows", "10000").toLongLong();
    const int repeat = argument(arguments, "--repeat", "5").toInt();
    QTemporaryDir folder;
    ProgramPaths::setPortableFolder(folder.path());
    const QString path = argument(arguments, "--file", folder.filePath("bench.db"));
    QTextStream out(stdout);

    try {
        if (!QFile::exists(path)) {
            DataGenerator::createFile(path, {rows});
        }
        QSqlDatabase db = DataFile::openExisting(path);
        Schema::ensureCompany(db);
        QString server;
        if (arguments.contains(QStringLiteral("--backend")))
            server = arguments.value(arguments.indexOf(QStringLiteral("--backend")) + 2);
        const QDate lastBill
            = QDate::fromString(Sql::scalar(db, "SELECT max(bdate) FROM bill").toString(),
                                Qt::ISODate);
        ReportRequest period;
        period.fromText = argument(arguments,
                                   "--from",
                                   lastBill.addYears(-1).addDays(1).toString("dd/MM/yyyy"));
        period.toText = argument(arguments, "--to", lastBill.toString("dd/MM/yyyy"));
        addChangedBills(db, period.firstDate(), period.lastDate());
        addDeletedAndPrinted(db, period.firstDate(), period.lastDate());
        const QString fourYearsFrom = lastBill.addYears(-4).addDays(1).toString("dd/MM/yyyy");
        if (const ReportDefinition *report = ReportCatalogue::byName(
                argument(arguments, "--sql", ""))) {
            ReportRequest request = ReportRequest::startingValues(report->inputs, QDate());
            request.fromText = period.fromText;
            request.toText = period.toText;
            out << withLiterals(report->buildQuery(request)) << ";\n";
            DataFile::close(db);
            return 0;
        }
        if (!server.isEmpty()) {
            DataFile::close(db);
            QSqlDatabase target = DataFile::openExisting(server, DataFile::Access::ReadOnly);
            const bool empty = SqlDialect::schemaVersion(target) == 0;
            DataFile::close(target);
            if (empty)
                CompanyCopy::toServer(path, server);
            db = DataFile::openExisting(server);
        }
        const qint64 billRows = Sql::scalar(db, "SELECT count(*) FROM bill").toLongLong();
        out << "bill rows: " << billRows << ", period " << period.fromText << " to "
            << period.toText << "\n\n";
        out << "| report | rows | Orvan: Preview to grid | to CSV as orvan-report | "
            << (server.isEmpty() ? "sqlite3" : "psql")
            << ", same query to CSV | grid ratio | CSV ratio |\n|---|---|---|---|---|---|---|\n";
        QList<std::pair<const ReportDefinition *, QString>> runs;
        for (const ReportDefinition &report : ReportCatalogue::all())
            runs.append({&report, period.fromText});
        for (const ReportDefinition &report : ReportCatalogue::all()) {
            if (report.rows == RowSetKind::Summary)
                runs.append({&report, fourYearsFrom});
        }
        for (const auto &[definition, from] : std::as_const(runs)) {
            const ReportDefinition &report = *definition;
            ReportRequest request = ReportRequest::startingValues(report.inputs, QDate());
            request.fromText = from;
            request.toText = period.toText;
            const QString label = from == period.fromText
                                      ? report.caption
                                      : report.caption + QStringLiteral(", four years");
            int count = 0;
            QList<double> wall;
            QList<double> cpu;
            for (int i = 0; i < repeat; ++i) {
                const double cpuBefore = processorMilliseconds();
                QElapsedTimer timer;
                timer.start();
                count = previewOnce(db, report, request);
                wall.append(timer.nsecsElapsed() / 1e6);
                cpu.append(processorMilliseconds() - cpuBefore);
            }
            QList<double> csv;
            for (int i = 0; i < repeat; ++i) {
                const double cpuBefore = processorMilliseconds();
                QElapsedTimer timer;
                timer.start();
                csvOnce(db, report, request);
                csv.append(server.isEmpty() ? processorMilliseconds() - cpuBefore
                                            : timer.nsecsElapsed() / 1e6);
            }
            const Timing ours{median(wall), median(cpu)};
            const double toCsv = median(csv);
            const QString sql = withLiterals(ReportBuild::queryFor(db, report, request));
            const Timing raw = server.isEmpty() ? sqliteTiming(path, sql, repeat)
                                                : psqlTiming(server, sql, repeat);
            // On a server the wall clock (see above); on a file the processor time.
            const double oursTime = server.isEmpty() ? ours.cpu : ours.wall;
            const double rawTime = server.isEmpty() ? raw.cpu : raw.wall;
            // Processor time throughout: the machine's other work does not count.
            out << "| " << label << " | " << count << " | " << qRound(oursTime) << " ms | "
                << qRound(toCsv) << " ms | " << qRound(rawTime) << " ms | "
                << QString::number(oursTime / qMax(rawTime, 0.5), 'f', 2) << " | "
                << QString::number(toCsv / qMax(rawTime, 0.5), 'f', 2) << " |\n";
            out.flush();
        }
        DataFile::close(db);
    } catch (const DbError &error) {
        out << "failed: " << error.text() << "\n";
        return 1;
    }
    return 0;
}

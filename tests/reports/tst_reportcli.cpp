/*
 * Tests the report command line, mostly by running ReportCommandLine in this process with its
 * output and error streams captured as strings, and once by starting the built program as a
 * separate process. CommandLineFixture adds to the reports fixture a company whose data file is
 * the fixture's database, so a run can log on and read known bills. The tests check the report
 * list, CSV rows against the preview grid built from the same query, the text of a PDF, refusals
 * that each print one error line and leave no output file, data files that stay byte for byte
 * unchanged when a report fails on them, and a password read from a file. Several tests set or
 * unset the ORVAN_PASSWORD and ORVAN_PASSWORD_FILE environment variables before a run.
 */
#include "CommandLineCompany.h"
#include "CompanyDirectory.h"
#include "DataFile.h"
#include "PdfText.h"
#include "PreviewGridModel.h"
#include "ReportBuild.h"
#include "ReportCommandLine.h"
#include "ReportDefinition.h"
#include "ReportRowSet.h"
#include "ReportsFixture.h"
#include "Settings.h"
#include "Sql.h"
#include "UserStore.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>

namespace {

// The fixture's data file as the company the tools log on to.
class CommandLineFixture : public ReportsFixture
{
public:
    // The base class is built first, so its db already exists when company is made from it.
    CommandLineFixture()
        : company(*this, db, "reports.db", 2024)
    {}

    // A member, so the company lives exactly as long as the fixture and its files.
    CommandLineCompany company;

    // The outcome of one in-process run: the exit status, and everything written to standard
    // output and standard error.
    struct Run
    {
        int status;
        QString out;
        QString err;
    };

    // Static, so it needs no fixture object; tests that reach company data build a
    // CommandLineFixture before calling it.
    static Run run(const QStringList &arguments)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Both streams write into the local strings, so tests compare exact text; the lambda given
        // last returns an empty QString on every call.
        ReportCommandLine command(outStream, errStream, [] { return QString(); });
        const int status = command.run(arguments);
        return {status, out, err};
    }
};

// Splits one CSV line into fields: a double quote toggles quoting, a doubled quote inside quotes
// stands for one literal quote, and a comma ends a field only outside quotes. For a,"b,""c""", the
// result is three fields: a, then b,"c" and then an empty one.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        // Checked before the plain quote case, so an escaped quote inside a quoted field does not
        // end the quoting.
        if (quoted && c == u'"' && at + 1 < line.size() && line[at + 1] == u'"') {
            field += c;
            ++at;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended even when empty, so a trailing comma gives an empty last field
    // and an empty line gives one empty field.
    return fields << field;
}

} // namespace

// orvan-report: the same rows as the preview, and one line for every way it can fail.
class TestReportCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void list();
    void csvHoldsThePreviewRows_data();
    void csvHoldsThePreviewRows();
    void pdf();
    void refusals_data();
    void refusals();
    void asAProgram();
    void readsWithoutWriting_data();
    void readsWithoutWriting();
    void passwordFromAFile_data();
    void passwordFromAFile();
};

// The list goes to standard output with status 0 and nothing on standard error; the test expects
// 16 non-empty lines.
void TestReportCommandLine::list()
{
    const CommandLineFixture::Run run = CommandLineFixture::run({"--list"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 16);
    // simplified() collapses the whitespace between a report's name and its title, so only the
    // words and their order are compared.
    QCOMPARE(lines.first().simplified(), QString("daily-sale Daily Sale Report"));
    QCOMPARE(lines.last().simplified(), QString("day-chart Day wise Chart"));
}

// Each row gives the report, the options added to the command, and the words
// ReportsFixture::request turns into the request the test builds itself, so both sides ask for the
// same filters. The two chart rows check only the rows a chart is drawn from.
void TestReportCommandLine::csvHoldsThePreviewRows_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("words");
    QTest::addRow("daily sale, credit, only discount")
        << "daily-sale" << QStringList{"--credit", "--only-discount"} << "credit discount";
    QTest::addRow("daily sale, evening")
        << "daily-sale" << QStringList{"--time-from", "20:00:00", "--time-to", "23:00:00"}
        << "time=20:00:00-23:00:00";
    QTest::addRow("discount report") << "discount" << QStringList{} << "";
    QTest::addRow("table wise bill") << "table-bill" << QStringList{"--table", "1"} << "table=1";
    QTest::addRow("debtor report") << "debtor" << QStringList{"--customer", "2"} << "customer=2";
    QTest::addRow("outstanding bills")
        << "outstanding" << QStringList{"--all-bills"} << "all-bills";
    QTest::addRow("daily sale with modified bills") << "daily-sale-modified" << QStringList{} << "";
    QTest::addRow("table wise sale") << "table-sale" << QStringList{"--table", "2"} << "table=2";
    QTest::addRow("item wise sale") << "item-sale" << QStringList{"--item", "1"} << "item=1";
    QTest::addRow("modified bills")
        << "deleted-modified" << QStringList{"--modified"} << "modified";
    QTest::addRow("invoice prints")
        << "invoice-prints" << QStringList{"--min-copies", "2"} << "copies=2";
    QTest::addRow("table wise summary") << "table-summary" << QStringList{} << "";
    QTest::addRow("item wise summary")
        << "item-summary" << QStringList{"--group", "2"} << "group=2";
    QTest::addRow("date wise summary") << "date-summary" << QStringList{} << "";
    QTest::addRow("day wise summary") << "day-summary" << QStringList{} << "";
    QTest::addRow("date wise chart: its rows")
        << "date-chart" << QStringList{"--chart-type", "1"} << "chart=1";
    QTest::addRow("day wise chart: its rows") << "day-chart" << QStringList{} << "";
}

// Runs the command for one day with CSV output, then builds the same report's rows directly and
// fills the preview grid from them; the CSV must hold the row set's column names and, line by
// line, the grid's cell texts.
void TestReportCommandLine::csvHoldsThePreviewRows()
{
    QFETCH(QString, report);
    QFETCH(QStringList, options);
    QFETCH(QString, words);
    CommandLineFixture fixture;
    const QString output = fixture.filePath("out.csv");
    const CommandLineFixture::Run run = CommandLineFixture::run(
        QStringList{report, "--from", "05/03/2024", "--to", "05/03/2024", "--user", "ORVAN"}
        + options + QStringList{"--format", "csv", "--output", output});
    // Standard error is compared before the status so that a failed run shows its message in the
    // comparison.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);

    const ReportDefinition &definition = ReportsFixture::report(report);
    const std::shared_ptr<ReportRowSet> rows
        = ReportBuild::BuildReportQuery(fixture.db,
                                        definition,
                                        ReportsFixture::request(definition, words));
    PreviewGridModel grid(definition.rows, definition.columns, definition.previewTotals(), rows);
    grid.FillPreviewGrid(definition.previewTotals().firstFill);

    const QString csv = QString::fromUtf8(fixture.readFile("out.csv"));
    // Each line ends in CRLF, the last one too; SkipEmptyParts drops the empty piece after the
    // final terminator.
    QVERIFY(csv.endsWith("\r\n"));
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(csvFields(lines.first()), rows->columnNames());
    // One header line plus one line per grid data row; the check that the grid is not empty keeps
    // the comparison from passing on no rows at all.
    QCOMPARE(lines.size() - 1, grid.dataRowCount());
    QVERIFY(grid.dataRowCount() > 0);
    for (int row = 0; row < grid.dataRowCount(); ++row) {
        const QStringList fields = csvFields(lines.at(row + 1));
        // Each line must have as many fields as the row set has columns, while only the grid's
        // columns are compared with its cell texts.
        QCOMPARE(fields.size(), rows->columnCount());
        for (int column = 0; column < grid.columnCount(); ++column)
            QCOMPARE(fields.at(column), grid.cellText(row, column));
    }
}

// No --format is passed here: the run relies on the output name alone and must still write a PDF.
void TestReportCommandLine::pdf()
{
    CommandLineFixture fixture;
    const QString output = fixture.filePath("debtors.pdf");
    const CommandLineFixture::Run run = CommandLineFixture::run({"debtor",
                                                                 "--from",
                                                                 "05/03/2024",
                                                                 "--to",
                                                                 "06/03/2024",
                                                                 "--user",
                                                                 "ORVAN",
                                                                 "--output",
                                                                 output});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The file header is checked before the pdftotext skip, so a machine without pdftotext still
    // checks that a PDF was written.
    QVERIFY(fixture.readFile("debtors.pdf").startsWith("%PDF"));
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    const QString text = squeezed(pdfText(output));
    QVERIFY2(text.contains("Hotel Blue Lotus"), qPrintable(text));
    QVERIFY2(text.contains("Debtor Report from 05/03/2024 to 06/03/2024"), qPrintable(text));
    QVERIFY2(text.contains("529.00"), qPrintable(text));
}

// Each row gives the arguments, the exit status and the message expected on standard error. In
// these rows status 2 goes with faults found in the arguments alone, and 1 with faults found
// against the company, its data or its files. A message starting with an upper-case word and a
// colon is a marker that refusals() acts on.
void TestReportCommandLine::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QStringList day = {"--from", "05/03/2024", "--to", "05/03/2024"};
    // A relative output name like out.csv is turned into a path in the fixture's folder by
    // refusals().
    const QStringList csv = {"--format", "csv", "--output", "out.csv"};
    QTest::addRow("no report") << QStringList{} << 2
                               << "Name a report: orvan-report --list shows them.";
    QTest::addRow("unknown report")
        << (QStringList{"weekly"} + day + csv) << 2
        << "There is no report named \"weekly\": orvan-report --list shows them.";
    QTest::addRow("unknown option")
        << (QStringList{"debtor", "--colour"} + day + csv) << 2 << "Unknown option 'colour'.";
    QTest::addRow("option the screen lacks") << (QStringList{"debtor", "--cash"} + day + csv) << 2
                                             << "--cash does not apply to debtor (Debtor Report).";
    QTest::addRow("no time window on outstanding bills")
        << (QStringList{"outstanding", "--time-from", "10:00:00"} + day + csv) << 2
        << "--time-from does not apply to outstanding (Outstanding Bills).";
    QTest::addRow("only discount is always on for discounts")
        << (QStringList{"discount", "--only-discount"} + day + csv) << 2
        << "--only-discount does not apply to discount (Discount Report).";
    QTest::addRow("a list the screen lacks")
        << (QStringList{"daily-sale", "--table", "1"} + day + csv) << 2
        << "--table does not apply to daily-sale (Daily Sale Report).";
    QTest::addRow("cash and credit")
        << (QStringList{"daily-sale", "--cash", "--credit"} + day + csv) << 2
        << "--cash and --credit exclude each other.";
    QTest::addRow("code not a number")
        << (QStringList{"table-bill", "--table", "T1"} + day + csv) << 2
        << "--table needs a code, a whole number: \"T1\" is none.";
    // Every number of the command line within its range.
    QTest::addRow("code beyond any")
        << (QStringList{"table-bill", "--table", "99999999999999999999"} + day + csv) << 2
        << "--table needs a code, a whole number: 99999999999999999999 is out of range.";
    // A leading minus counts as a number out of range, not as text that is no number.
    QTest::addRow("negative code")
        << (QStringList{"debtor", "--customer", "-2"} + day + csv) << 2
        << "--customer needs a code, a whole number: -2 is out of range.";
    QTest::addRow("negative copies")
        << (QStringList{"invoice-prints", "--min-copies", "-5"} + day + csv) << 2
        << "--min-copies needs a whole number from 0 to 9999: -5 is out of range.";
    QTest::addRow("copies beyond any")
        << (QStringList{"invoice-prints", "--min-copies", "12345678901234567890"} + day + csv) << 2
        << "--min-copies needs a whole number from 0 to 9999: 12345678901234567890 is out of "
           "range.";
    QTest::addRow("copies not a number")
        << (QStringList{"invoice-prints", "--min-copies", "2x"} + day + csv) << 2
        << "--min-copies needs a whole number from 0 to 9999: \"2x\" is none.";
    // A value too large for any integer gets the same message as a word such as pie, not a range
    // message.
    QTest::addRow("chart type beyond any")
        << (QStringList{"day-chart", "--chart-type", "30000000000000000003"} + day + csv) << 2
        << "Chart Type \"30000000000000000003\" is not one of the charts: type 1 Line, 2 Area, 3 "
           "Bar, 4 Pie.";
    // Only --from is given, so the message names the missing --to.
    QTest::addRow("no date") << (QStringList{"debtor", "--from", "05/03/2024"} + csv) << 2
                             << "--to dd/mm/yyyy is needed.";
    // The text has the dd/mm/yyyy shape, but the day does not exist in that month, so it is
    // refused as no date.
    QTest::addRow("not a date")
        << (QStringList{"debtor", "--from", "31/02/2024", "--to", "05/03/2024"} + csv) << 2
        << "Period From \"31/02/2024\" is not a date: type it as dd/mm/yyyy, for example "
           "05/03/2024.";
    QTest::addRow("period the wrong way round")
        << (QStringList{"debtor", "--from", "06/03/2024", "--to", "05/03/2024"} + csv) << 2
        << "The period starts after it ends: 06/03/2024 is later than 05/03/2024.";
    QTest::addRow("not a time") << (QStringList{"daily-sale", "--time-to", "25:00"} + day + csv)
                                << 2
                                << "Time To \"25:00\" is not a time: type it as hh:mm:ss, for "
                                   "example 23:59:59.";
    QTest::addRow("no output") << (QStringList{"debtor"} + day) << 2 << "--output FILE is needed.";
    QTest::addRow("a chart as PDF")
        << (QStringList{"date-chart"} + day + QStringList{"--output", "chart.pdf"}) << 2
        << "Date wise Chart is a chart: orvan-report writes its rows as CSV only; print the "
           "chart from its screen in Orvan.";
    QTest::addRow("unknown chart type")
        << (QStringList{"day-chart", "--chart-type", "pie"} + day + csv) << 2
        << "Chart Type \"pie\" is not one of the charts: type 1 Line, 2 Area, 3 Bar, 4 Pie.";
    QTest::addRow("chart type on a report without a chart")
        << (QStringList{"date-summary", "--chart-type", "1"} + day + csv) << 2
        << "--chart-type does not apply to date-summary (Date wise Summary).";
    // Status 1: the arguments are well formed, and the item code is looked up in the company's
    // data and not found.
    QTest::addRow("unknown item") << (QStringList{"item-sale", "--user", "ORVAN", "--item", "9"}
                                      + day + csv)
                                  << 1 << "There is no item with the code 9.";
    QTest::addRow("unknown format")
        << (QStringList{"debtor"} + day + QStringList{"--output", "out.txt"}) << 2
        << "--format must be csv or pdf.";
    // The PASSWORD marker makes refusals() put a wrong password in the environment; the company
    // given in lower case is still found, as the run gets as far as the password check.
    QTest::addRow("wrong password") << (QStringList{"debtor", "--user", "CLERK"} + day + csv
                                        + QStringList{"--company", "hotel blue lotus"})
                                    << 1 << "PASSWORD:wrong";
    QTest::addRow("no right to the report")
        << (QStringList{"debtor", "--user", "CLERK"} + day + csv) << 1
        << "The user CLERK has no right to the report Debtor Report.";
    QTest::addRow("unknown company")
        << (QStringList{"debtor", "--user", "ORVAN", "--company", "Sea View"} + day + csv) << 1
        << "There is no company named \"Sea View\"; the companies are Hotel Blue Lotus.";
    QTest::addRow("unknown table")
        << (QStringList{"table-bill", "--user", "ORVAN", "--table", "9"} + day + csv) << 1
        << "There is no table with the code 9.";
    // The FILE marker means only the start of the message after the marker must match, since the
    // rest is left to the file error.
    QTest::addRow("folder that is not there")
        << (QStringList{"debtor", "--user", "ORVAN"} + day
            + QStringList{"--format", "csv", "--output", "missing/out.csv"})
        << 1 << "FILE:Cannot write";
    // The LAYOUT marker makes refusals() delete the debtor layout file before the run.
    QTest::addRow("layout that is not there")
        << (QStringList{"debtor", "--user", "ORVAN"} + day
            + QStringList{"--format", "pdf", "--output", "out.pdf"})
        << 1 << "LAYOUT:20501";
    // Opening a pipe for reading would wait for a writer that never comes.
    QTest::addRow("layout that is a pipe")
        << (QStringList{"debtor", "--user", "ORVAN"} + day
            + QStringList{"--format", "pdf", "--output", "out.pdf"})
        << 1 << "PIPE:20501 Cannot open the report layout";
}

// Rewrites relative output names into the fixture's folder, sets up what a marker asks for, runs
// the command, and then checks status, output, the single error line and that no output file was
// left behind.
void TestReportCommandLine::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    CommandLineFixture fixture;
    for (QString &argument : arguments) {
        if (argument.startsWith("out.") || argument.startsWith("missing/"))
            argument = fixture.filePath(argument);
    }
    // Sets a wrong password and swaps the marker for the full message expected.
    if (message == "PASSWORD:wrong") {
        qputenv("ORVAN_PASSWORD", "guess");
        message = "Access denied Username/Password do not match";
    }
    // The layout is removed for both markers; for PIPE a named pipe then takes its place.
    if (message.startsWith("LAYOUT:") || message.startsWith("PIPE:"))
        QFile::remove(fixture.filePath("crDebtRep.rpt"));
    if (message.startsWith("PIPE:"))
        QCOMPARE(mkfifo(QFile::encodeName(fixture.filePath("crDebtRep.rpt")).constData(), 0600), 0);
    const CommandLineFixture::Run run = CommandLineFixture::run(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    // Exactly one newline and it ends the text, so the refusal is one line.
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, qPrintable(run.err));
    const QString line = run.err.trimmed();
    // A marker is text before the first colon that equals its upper-case form. FILE:Cannot write
    // makes the line only need to start with the command's prefix and Cannot write; Name a report:
    // ... has mixed case before its colon, so that row is compared exactly.
    if (message.contains(':') && message.section(':', 0, 0).toUpper() == message.section(':', 0, 0))
        QVERIFY2(line.startsWith("orvan-report: " + message.section(':', 1)), qPrintable(line));
    else
        QCOMPARE(line, "orvan-report: " + message);
    // Each refusal must leave none of the possible output files behind.
    for (const char *file : {"out.csv", "out.pdf", "out.txt"})
        QVERIFY2(!QFile::exists(fixture.filePath(file)), file);
}

// The program itself, as the owner's nightly job runs it beside the program.
void TestReportCommandLine::asAProgram()
{
    // copyProgram returns an empty string when the program could not be copied, which the next
    // check turns into a failure.
    CommandLineFixture fixture;
    const QString program = fixture.copyProgram("orvan-report");
    QVERIFY(!program.isEmpty());
    QProcess process;
    process.setProgram(program);
    process.setArguments({"daily-sale",
                          "--from",
                          "05/03/2024",
                          "--to",
                          "06/03/2024",
                          "--cash",
                          "--user",
                          "ORVAN",
                          "--format",
                          "csv",
                          "--output",
                          fixture.filePath("cash.csv")});
    process.start();
    // Waits up to 60 seconds for the program to exit.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(fixture.readFile("cash.csv"))
                                  .split("\r\n", Qt::SkipEmptyParts);
    // A header line and three bills; only the start of each checked row is compared.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(1).startsWith("101,05/03/2024,19:00:00,2,T1,,165.00,"));
    QVERIFY(lines.at(3).startsWith("106,06/03/2024,12:00:00,1,T3,,80.00,"));

    // Without the password in the environment and no terminal to ask on: one line, status 1.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The second start reuses the program and arguments; only the environment changes.
    environment.remove("ORVAN_PASSWORD");
    process.setProcessEnvironment(environment);
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(
        QString::fromUtf8(process.readAllStandardError()),
        QString(
            "orvan-report: No password: set ORVAN_PASSWORD_FILE or ORVAN_PASSWORD, or run from a "
            "terminal.\n"));
}

// The expected message holds %1 for the data file's path, filled in by the test.
void TestReportCommandLine::readsWithoutWriting_data()
{
    QTest::addColumn<QString>("file"); // the data file the company is pointed at
    QTest::addColumn<QString>("message");
    QTest::addRow("an empty file") << "empty"
                                   << "orvan-report: The data file of \"Hotel Blue Lotus\" (%1) "
                                      "is empty: it holds no company's data.\n";
    QTest::addRow("bills on a damaged page")
        << "damaged"
        << "orvan-report: 11 database disk image is malformed (data file %1)\n";
}

// A report only reads: whatever the data file holds, it is left as it was, and a failure names
// the file.
void TestReportCommandLine::readsWithoutWriting()
{
    // Points the company at a file that is empty, or that holds one bill in a damaged bill table,
    // runs a report, and requires the failure status, the exact message naming the file, and the
    // file's bytes unchanged.
    QFETCH(QString, file);
    QFETCH(QString, message);
    CommandLineFixture fixture;
    const QString path = fixture.filePath("other.db");
    fixture.writeFile("other.db", QByteArray());
    if (file == "damaged") {
        // For the damaged case a data file with the default user and one bill is written and
        // closed before damageTable spoils its bill table.
        QSqlDatabase db = DataFile::openExisting(fixture.createDataFile("other.db"));
        UserStore(db).createWithDefaultUser("secret");
        Sql::exec(db,
                  "INSERT INTO bill (billno, bdate, btime, tabno, item, qty, rate, amount) "
                  "VALUES (1, '2024-03-05', '19:00:00', 1, 1, 1, 100, 100)");
        DataFile::close(db);
        fixture.damageTable("other.db", "bill");
    }
    // Read after any damage and before the run, so the comparison covers only what the command did
    // to the file.
    const QByteArray content = fixture.readFile("other.db");
    {
        CompanyDirectory directory(fixture.filePath("OrvanDirectory.db"));
        directory.setDataFile(directory.findByName("Hotel Blue Lotus")->rowId, path);
    }
    const CommandLineFixture::Run run = CommandLineFixture::run({"daily-sale",
                                                                 "--user",
                                                                 "ORVAN",
                                                                 "--from",
                                                                 "05/03/2024",
                                                                 "--to",
                                                                 "06/03/2024",
                                                                 "--format",
                                                                 "csv",
                                                                 "--output",
                                                                 fixture.filePath("out.csv"),
                                                                 "--user",
                                                                 "ORVAN"});
    // --user ORVAN appears twice in the arguments; the run must still end with the Failed status.
    QCOMPARE(run.status, int(ReportCommandLine::Failed));
    QCOMPARE(run.err, message.arg(path));
    QCOMPARE(fixture.readFile("other.db"), content);
}

// An empty content means no file is written; an empty expected text matches any error output, so
// the first row checks only the status.
void TestReportCommandLine::passwordFromAFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<int>("permissions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::addRow("the owner's alone") << QByteArray("secret\n") << 0600 << 0 << "";
    QTest::addRow("readable by the group")
        << QByteArray("secret\n") << 0640 << 1 << "may be read or changed by others";
    QTest::addRow("a wrong password") << QByteArray("guess") << 0600 << 1 << "Access denied";
    QTest::addRow("no such file") << QByteArray() << 0600 << 1 << "Cannot read the password file";
}

// Nightly work reads the password from a file only its owner may read, never from one others
// can read.
void TestReportCommandLine::passwordFromAFile()
{
    // With ORVAN_PASSWORD unset, only the file named in ORVAN_PASSWORD_FILE can supply the
    // password.
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QFETCH(int, status);
    QFETCH(QString, says);
    CommandLineFixture fixture;
    const QString path = fixture.filePath("password");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The mode is set after writing so the file has exactly the row's permissions; 0640 lets
        // the group read it, and the run must then refuse.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(permissions)), 0);
    }
    qunsetenv("ORVAN_PASSWORD");
    qputenv("ORVAN_PASSWORD_FILE", QFile::encodeName(path));
    const CommandLineFixture::Run run = CommandLineFixture::run({"daily-sale",
                                                                 "--from",
                                                                 "05/03/2024",
                                                                 "--to",
                                                                 "05/03/2024",
                                                                 "--format",
                                                                 "csv",
                                                                 "--output",
                                                                 fixture.filePath("out.csv"),
                                                                 "--user",
                                                                 "ORVAN"});
    // Unset right after the run so later tests do not read this file.
    qunsetenv("ORVAN_PASSWORD_FILE");
    QVERIFY2(run.status == status, qPrintable(run.err));
    QVERIFY2(run.err.contains(says), qPrintable(run.err + run.out));
}

QTEST_MAIN(TestReportCommandLine)
#include "tst_reportcli.moc"

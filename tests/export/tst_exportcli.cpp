/*
 * Tests the export command line in two ways: in-process through ExportCommandLine with its output
 * captured in strings, and as a copied program started with QProcess. Each test builds a
 * CommandLineFixture and, where Tally is involved, names a FakeTallyServer in the settings. It
 * then exports the late January 2014 period and checks the exit status, the printed lines, the
 * requests the fake received and the rows left in the company and Ledgra databases. Crash tests
 * kill the program or make it exit at a named step, then run again in-process to show that nothing
 * is booked twice.
 */
#include "CommandLineCompany.h"
#include "ExportCommandLine.h"
#include "ExportFixture.h"
#include "FakeTallyServer.h"
#include "Settings.h"
#include "Sql.h"
#include "TallyKeys.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>

namespace {

// The fixture's data file as the company the tools log on to.
class CommandLineFixture : public ExportFixture
{
public:
    // Base classes are constructed before members, so the fixture's db already exists when company
    // is built from it.
    CommandLineFixture()
        : company(*this, db, "company.db", 2014)
    {}

    CommandLineCompany company;

    // Result of one in-process run: the exit status, standard output split into non-empty lines,
    // and all of standard error as one string.
    struct Run
    {
        int status;
        QStringList out;
        QString err;
    };

    // The third argument to ExportCommandLine is a lambda that always returns an empty QString.
    // SkipEmptyParts drops the empty piece after the final newline, so out holds only real lines.
    static Run run(const QStringList &arguments)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        ExportCommandLine command(outStream, errStream, [] { return QString(); });
        const int status = command.run(arguments);
        return {status, out.split(u'\n', Qt::SkipEmptyParts), err};
    }
};

// Logs on as ORVAN and covers 28/01/2014 to 31/01/2014; tests append it after the export name.
const QStringList LateJanuary = {"--user", "ORVAN", "--from", "28/01/2014", "--to", "31/01/2014"};

// Keeps only lines that start with "Bill " and cuts each at its first colon, so "Bill 102: 0
// Records Created 1 / Records Altered" gives "Bill 102". Order of output is kept.
QStringList billsOf(const QStringList &lines)
{
    QStringList bills;
    for (const QString &line : lines) {
        if (line.startsWith("Bill "))
            bills << line.section(u':', 0, 0);
    }
    return bills;
}

} // namespace

class TestExportCli : public QObject
{
    Q_OBJECT
private slots:
    void tallyPostsEveryBillAndThePartiesFirst();
    void tallyRefusalsGiveAFailedRun();
    void aSilentTallyEndsTheRun();
    void aBillTakenBeforeAKillIsNotBookedTwice();
    void ledgraWritesTheJournal();
    void ledgraRefusalIsAFailedRun();
    void wrongRequests_data();
    void wrongRequests();
    void theProgramAnswersWithItsExitStatus();
    void ledgraCutShortIsNeverHalfPosted_data();
    void ledgraCutShortIsNeverHalfPosted();
};

// With --parties the party message comes first, then the four unposted bills in listed order.
void TestExportCli::tallyPostsEveryBillAndThePartiesFirst()
{
    CommandLineFixture fixture;
    FakeTallyServer tally;
    WriteIniValue(TallyKeys::Server, tally.address());
    const auto run = CommandLineFixture::run(QStringList{"tally", "--parties"} + LateJanuary);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, int(ExportCommandLine::Success));
    QVERIFY2(run.out.first().startsWith("Parties: "), qPrintable(run.out.join('\n')));
    QCOMPARE(billsOf(run.out), (QStringList{"Bill 101", "Bill 102", "Bill 106", "Bill 104"}));
    // Five requests: one for the parties and one for each of the four bills.
    QCOMPARE(tally.requests.size(), 5);
    QVERIFY(tally.requests.first().body.contains("LEDGER"));
    // Posted bills leave the list; with --with-posted they go again.
    QCOMPARE(CommandLineFixture::run(QStringList{"tally"} + LateJanuary).out,
             QStringList{"No bills to post from 28/01/2014 to 31/01/2014."});
    // --with-posted lists already posted bills too: the four just sent plus the one the fixture
    // had marked posted.
    const auto again = CommandLineFixture::run(QStringList{"tally", "--with-posted"} + LateJanuary);
    QCOMPARE(again.status, int(ExportCommandLine::Success));
    QCOMPARE(billsOf(again.out).size(), 5);
}

void TestExportCli::tallyRefusalsGiveAFailedRun()
{
    CommandLineFixture fixture;
    FakeTallyServer tally;
    // Every request the fake receives is answered with this refusal.
    tally.answerWith(FakeTallyServer::lineError("Ledger 'Sharma & Sons' does not exist!"));
    WriteIniValue(TallyKeys::Server, tally.address());
    const auto run = CommandLineFixture::run(QStringList{"tally"} + LateJanuary);
    QCOMPARE(run.status, int(ExportCommandLine::Failed));
    // Refused bills are still reported, one line each, and the count on standard error covers all
    // four.
    QCOMPARE(billsOf(run.out).size(), 4);
    QVERIFY2(run.out.first().contains("does not exist"), qPrintable(run.out.first()));
    QCOMPARE(run.err, QString("orvan-export: 4 of 4 bills were not accepted by Tally.\n"));
    // Only the bill the fixture started with is marked posted; no refused bill was marked.
    QCOMPARE(fixture.rows("SELECT count(*) FROM bill WHERE posted = 1"), QStringList{"1"});
}

void TestExportCli::aSilentTallyEndsTheRun()
{
    CommandLineFixture fixture;
    FakeTallyServer tally;
    tally.stayQuiet();
    WriteIniValue(TallyKeys::Server, tally.address());
    // One second, so the run gives up quickly; the same number appears in the expected messages.
    WriteIniValue(TallyKeys::TimeLimit, "1");
    const auto run = CommandLineFixture::run(QStringList{"tally", "--parties"} + LateJanuary);
    QCOMPARE(run.status, int(ExportCommandLine::Failed));
    // One line for the parties and one for each of the four bills.
    QCOMPARE(run.out.size(), 5);
    QCOMPARE(run.out.first(),
             "Parties: 20602 / Tally did not answer within 1 seconds (" + tally.address() + ")");
    // After the first timeout every later bill is reported as 20607 and is not sent.
    for (const QString &line : run.out.mid(1))
        QVERIFY2(line.contains(": 20607 / Not sent: Tally did not answer within 1 seconds"),
                 qPrintable(line));
    // Only the party request reached the server.
    QCOMPARE(tally.requests.size(), 1);
    QCOMPARE(run.err, QString("orvan-export: 5 of 5 messages were not accepted by Tally.\n"));
}

// Killed after Tally took a bill and before the bill was marked posted: the next run sends the
// bill again, and Tally alters the voucher it holds instead of booking the bill twice.
void TestExportCli::aBillTakenBeforeAKillIsNotBookedTwice()
{
    CommandLineFixture fixture;
    FakeTallyServer tally;
    WriteIniValue(TallyKeys::Server, tally.address());
    const QString program = fixture.copyProgram("orvan-export");
    QVERIFY(!program.isEmpty());
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{"tally"} + LateJanuary);
    // The hook runs on each request the fake receives; when the second one (bill 102) arrives, the
    // program is killed. The wait of up to 10 seconds makes sure the program has ended before the
    // handler returns.
    tally.onRequest = [&](const FakeTallyServer::Request &) {
        if (tally.requests.size() == 2) {
            process.kill();
            process.waitForFinished(10000);
        }
    };
    process.start();
    // QTRY polls while running the event loop, which lets the fake server take requests in this
    // same thread.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(tally.vouchers.size(), 2);
    // 103 was posted in the fixture and 101 was marked by the killed run; 102 reached Tally but
    // was never marked.
    QCOMPARE(fixture.rows("SELECT DISTINCT billno FROM bill WHERE posted = 1 ORDER BY billno"),
             (QStringList{"101", "103"}));

    // The rerun goes to the fake with no hook.
    tally.onRequest = {};
    const auto run = CommandLineFixture::run(QStringList{"tally"} + LateJanuary);
    QCOMPARE(run.status, int(ExportCommandLine::Success));
    // 102 comes back as an alteration (0 created, 1 altered) because Tally already holds its
    // voucher; 106 and 104 are new.
    QCOMPARE(run.out,
             (QStringList{"Bill 102: 0 Records Created 1 / Records Altered",
                          "Bill 106: 1 Records Created 0 / Records Altered",
                          "Bill 104: 1 Records Created 0 / Records Altered"}));
    QCOMPARE(tally.vouchers.size(), 4);
    // removeDuplicates returns how many entries it removed, so 0 means the four vouchers are all
    // different.
    QCOMPARE(tally.vouchers.removeDuplicates(), 0);
}

void TestExportCli::ledgraWritesTheJournal()
{
    CommandLineFixture fixture;
    const auto run = CommandLineFixture::run(QStringList{"ledgra"} + LateJanuary);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, int(ExportCommandLine::Success));
    QCOMPARE(run.out.size(), 1);
    QVERIFY2(run.out.first().startsWith("Update sucessfull: voucher SV42, "),
             qPrintable(run.out.first()));
    // The Ledgra counter for entry type S ends at 42, matching voucher SV42.
    QCOMPARE(fixture.ledgraRows("SELECT lastno FROM entype WHERE code = 'S'"), QStringList{"42"});
}

void TestExportCli::ledgraRefusalIsAFailedRun()
{
    CommandLineFixture fixture;
    const QByteArray before = fixture.readFile("ledgra.db");
    // Clearing the Ledgra code of customer 8 makes the whole export refuse.
    Sql::exec(fixture.db, "UPDATE customer SET LedgraCode = NULL WHERE cucode = 8");
    const auto run = CommandLineFixture::run(QStringList{"ledgra"} + LateJanuary);
    QCOMPARE(run.status, int(ExportCommandLine::Failed));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err,
             QString("orvan-export: Some of the accounts are not defined with Ledgra Code\n"));
    // A byte-for-byte compare of the file shows that nothing was written to Ledgra, not even in
    // part.
    QCOMPARE(fixture.readFile("ledgra.db"), before);
}

// Status 2 covers requests that are malformed, such as 31/02/2014, which is not a real date.
// Status 1 covers a user who is refused.
void TestExportCli::wrongRequests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QStringList period = {"--from", "28/01/2014", "--to", "31/01/2014"};
    QTest::newRow("no export") << period << 2 << "Name one export: tally or ledgra.";
    QTest::newRow("unknown export") << QStringList{"tallies"} + period << 2
                                    << "There is no export named \"tallies\": tally or ledgra.";
    QTest::newRow("no start") << QStringList{"ledgra", "--to", "31/01/2014"} << 2
                              << "--from dd/mm/yyyy is needed.";
    QTest::newRow("not a date") << QStringList{"tally", "--from", "31/02/2014", "--to", "31/03/2014"}
                                << 2 << "Please enter the date as dd/mm/yyyy.";
    QTest::newRow("backwards") << QStringList{"tally", "--from", "31/03/2014", "--to", "01/03/2014"}
                               << 2 << "The period ends before it starts.";
    QTest::newRow("parties for ledgra") << QStringList{"ledgra", "--parties"} + period << 2
                                        << "--parties is for the Tally export only.";
    QTest::newRow("unknown option")
        << QStringList{"tally", "--fast"} + period << 2 << "Unknown option 'fast'.";
    QTest::newRow("no right") << QStringList{"ledgra", "--user", "CLERK"} + period << 1
                              << "The user CLERK has no right to Export to Ledgra.";
    QTest::newRow("unknown user") << QStringList{"tally", "--user", "NOBODY"} + period << 1
                                  << "Access denied Username/Password do not match";
}

void TestExportCli::wrongRequests()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    CommandLineFixture fixture;
    FakeTallyServer tally;
    WriteIniValue(TallyKeys::Server, tally.address());
    // Read before the run so that any write to the Ledgra file, even by a refused request, is
    // caught.
    const QByteArray ledgraBefore = fixture.readFile("ledgra.db");
    const auto run = CommandLineFixture::run(arguments);
    QCOMPARE(run.status, status);
    // Every error goes to standard error, prefixed with the program name and ended by a newline.
    QCOMPARE(run.err, "orvan-export: " + message + "\n");
    QVERIFY(run.out.isEmpty());
    QVERIFY(tally.requests.isEmpty());
    QCOMPARE(fixture.readFile("ledgra.db"), ledgraBefore);
}

void TestExportCli::theProgramAnswersWithItsExitStatus()
{
    // Runs the copied program itself, to check that its exit code and streams match the in-process
    // results.
    CommandLineFixture fixture;
    // Beside its own orvan.ini, as the program stands in its folder.
    const QString program = fixture.copyProgram("orvan-export");
    QVERIFY(!program.isEmpty());
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{"ledgra"} + LateJanuary);
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().startsWith("Update sucessfull: voucher SV42, "));

    // The same QProcess is started again with the same program and arguments; only the environment
    // changes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A wrong ORVAN_PASSWORD makes the logon fail: exit code 1, nothing on standard output.
    environment.insert("ORVAN_PASSWORD", "wrong");
    process.setProcessEnvironment(environment);
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QString("orvan-export: Access denied Username/Password do not match\n"));
}

// secondRun is the single line the rerun should print. It is empty when Ledgra already holds the
// voucher and the rerun has to refuse.
void TestExportCli::ledgraCutShortIsNeverHalfPosted_data()
{
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QString>("secondRun"); // what the run after the crash says
    QTest::addRow("company file records the batch")
        << QByteArray("ledgra-pending") << "Update sucessfull: voucher SV42, 5 lines.";
    QTest::addRow("Ledgra written, not committed")
        << QByteArray("ledgra-written") << "Update sucessfull: voucher SV42, 5 lines.";
    QTest::addRow("Ledgra committed, batch not marked") << QByteArray("ledgra-committed") << "";
}

// The program dies at each step between the two files; the next run finds Ledgra holding the
// export whole or not at all, and never posts it twice.
void TestExportCli::ledgraCutShortIsNeverHalfPosted()
{
    QFETCH(QByteArray, point);
    QFETCH(QString, secondRun);
    CommandLineFixture fixture;
    const QString program = fixture.copyProgram("orvan-export");
    QVERIFY(!program.isEmpty());
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{"ledgra"} + LateJanuary);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ORVAN_CRASH_AT names the step at which the program stops with exit code 99.
    environment.insert("ORVAN_CRASH_AT", point);
    process.setProcessEnvironment(environment);
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 99);

    const auto run = CommandLineFixture::run(QStringList{"ledgra"} + LateJanuary);
    // After "ledgra-committed", Ledgra already holds SV42 but the batch is unmarked, so the rerun
    // fails and names that voucher.
    if (secondRun.isEmpty()) {
        QCOMPARE(run.status, int(ExportCommandLine::Failed));
        QVERIFY2(run.err.contains("went to Ledgra before, as voucher SV42"), qPrintable(run.err));
    } else {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringList{secondRun});
    }
    // Whichever step the crash hit, Ledgra ends with exactly one voucher SV42 of two trans rows
    // and five trans1 lines summing to 473. The counter stays at 42 and the company file marks the
    // batch posted.
    QCOMPARE(fixture.ledgraRows("SELECT vouch_no, count(*) FROM trans WHERE entype = 'S' "
                                "GROUP BY vouch_no"),
             QStringList{"SV42|2"});
    QCOMPARE(fixture.ledgraRows("SELECT count(*), sum(amount) FROM trans1 WHERE ref = 10"),
             QStringList{"5|473"});
    QCOMPARE(fixture.ledgraRows("SELECT lastno FROM entype WHERE code = 'S'"), QStringList{"42"});
    QCOMPARE(fixture.rows("SELECT vouch_no, posted FROM LedgraBatch"), QStringList{"SV42|1"});
}

QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_exportcli.moc"

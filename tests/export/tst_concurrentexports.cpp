// Two exports of one company at once, as two counters (or a counter and the nightly job) start
// them: each side is a process of its own, the screen in a second run of this test program, the
// command line as the program itself, both against one company and one Tally on a local port.
#include "AppState.h"
#include "BillStore.h"
#include "CommandLineCompany.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "ExportFixture.h"
#include "ExportLock.h"
#include "ExportPeriod.h"
#include "FakeTallyServer.h"
#include "LedgraExport.h"
#include "LedgraExportScreen.h"
#include "ProgramPaths.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "Sql.h"
#include "TallyBills.h"
#include "TallyBillsModel.h"
#include "TallyExport.h"
#include "TallyExportScreen.h"
#include "TallyIdentity.h"
#include "TallyKeys.h"
#include "TestBackend.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

enum class Side { Screen, CommandLine };
Q_DECLARE_METATYPE(Side)

namespace {

// Set in the environment of a second run of this program: it then runs one export screen
// (tally or ledgra) over the folder and company they name, and prints what it was told.
const char *const ChildExport = "ORVAN_TEST_CHILD_EXPORT";
const char *const ChildFolder = "ORVAN_TEST_CHILD_FOLDER";
const char *const ChildData = "ORVAN_TEST_CHILD_DATA";

const char *const PeriodSteps = "type:4:28/01/2014 type:5:31/01/2014";
const QStringList PeriodArguments = {"--user", "ORVAN", "--from", "28/01/2014", "--to", "31/01/2014"};

ExportPeriod lateJanuary()
{
    return {QDate(2014, 1, 28), QDate(2014, 1, 31)};
}

void print(const QString &line)
{
    QTextStream(stdout) << line.simplified() << '\n';
}

// Every bill listed, each posted as the cashier would: Enter on it, and Yes.
void postEveryBill(TallyExportScreen &screen)
{
    ScreenDriver::run(&screen, QString(PeriodSteps) + " click:cmdUpdateBills");
    int row = 0;
    while (row < screen.bills()->rowCount()) {
        const int before = screen.bills()->rowCount();
        const qint64 billNo = screen.bills()->bill(row).billNo;
        Dialogs::queueAnswer(true);
        screen.postBill(row);
        for (const QString &message : ScreenDriver::takeMessages())
            print(QStringLiteral("Bill %1: %2").arg(billNo).arg(message));
        if (screen.bills()->rowCount() == before)
            ++row;
    }
}

int runScreen(const QString &target)
{
    ProgramPaths::setPortableFolder(qEnvironmentVariable(ChildFolder));
    Dialogs::setScripted(true);
    AppState::instance().UserId = "CLERK"; // signed in at the second counter
    QSqlDatabase db = DataFile::openExisting(qEnvironmentVariable(ChildData));
    if (target == QLatin1String("tally")) {
        TallyExportScreen screen(db);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            return 1;
        postEveryBill(screen);
    } else {
        LedgraExportScreen screen(db);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            return 1;
        ScreenDriver::run(&screen, QString(PeriodSteps) + " click:cmdUpdateFinal");
        for (const QString &message : ScreenDriver::takeMessages())
            print(message);
    }
    DataFile::close(db);
    return 0;
}

// The fixture's company, with more bills, as the company of a program folder that both sides
// use: its orvan.ini names the test's Tally and Ledgra's file.
class TwoCounters : public ExportFixture
{
public:
    TwoCounters()
        : company(*this, db, TestBackend::isServer() ? dataPath : QString("company.db"), 2014)
    {
        // Enough bills that one run is still sending when the other starts.
        for (int bill = 201; bill <= 230; ++bill)
            Sql::exec(db,
                      "INSERT INTO bill (billno, bdate, customer, amount, amount1, stax, disc, "
                      "addamt, posted) VALUES (?, '2014-01-30', 5, 10, 0, 0, 0, 0, 0)",
                      {bill});
        BillStore(db).settleAll();
        WriteIniValue(TallyKeys::Server, tally.address());
        WriteIniValue(TallyKeys::TimeLimit, "10");
        program = copyProgram("orvan-export");
        // Tally takes a moment over each voucher, as the real one does.
        tally.onRequest = [](const FakeTallyServer::Request &) { QThread::msleep(15); };
    }

    CommandLineCompany company;
    FakeTallyServer tally;
    QString program;

    std::unique_ptr<QProcess> start(Side side, const QString &target) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (side == Side::CommandLine) {
            process->setProgram(program);
            process->setArguments(QStringList{target} + PeriodArguments);
        } else {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(ChildExport, target);
            environment.insert(ChildFolder, path());
            environment.insert(ChildData, dataPath);
            process->setProcessEnvironment(environment);
            process->setProgram(QCoreApplication::applicationFilePath());
        }
        process->start();
        return process;
    }

    // Both sides at once, until both have ended; what each printed.
    QStringList runBoth(Side first, Side second, const QString &target) const
    {
        const auto one = start(first, target);
        const auto other = start(second, target);
        // The event loop turns meanwhile: Tally is served from this thread.
        const bool ended = QTest::qWaitFor(
            [&] {
                return one->state() == QProcess::NotRunning
                       && other->state() == QProcess::NotRunning;
            },
            120000);
        QStringList output;
        for (QProcess *process : {one.get(), other.get()}) {
            if (!ended && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
                output << "(did not end)";
            } else if (process->exitStatus() != QProcess::NormalExit)
                output << "(crashed)";
            output << QString::fromUtf8(process->readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        return output;
    }
};

void addPairs()
{
    QTest::addColumn<Side>("first");
    QTest::addColumn<Side>("second");
    QTest::addRow("screen+screen") << Side::Screen << Side::Screen;
    QTest::addRow("screen+orvan-export") << Side::Screen << Side::CommandLine;
    QTest::addRow("orvan-export+orvan-export") << Side::CommandLine << Side::CommandLine;
}

// How often Tally was sent each voucher, by its REMOTEID.
QHash<QString, int> vouchersReceived(const FakeTallyServer &tally)
{
    static const QRegularExpression remoteId("REMOTEID='([^']*)'");
    QHash<QString, int> received;
    for (const FakeTallyServer::Request &request : tally.requests) {
        auto matches = remoteId.globalMatch(QString::fromUtf8(request.body));
        while (matches.hasNext())
            ++received[matches.next().captured(1)];
    }
    return received;
}

// A run turned away names the one it waited for.
void checkRefusalsNameTheFirst(const QStringList &output, const QString &product)
{
    for (const QString &line : output) {
        if (line.contains("Another export"))
            QVERIFY2(line.contains("Another export to " + product
                                   + " of this company is "
                                     "running, by user ")
                         && line.contains(", process ") && line.contains(" since "),
                     qPrintable(line));
    }
}

} // namespace

class TestConcurrentExports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void tallyBillsGoOnceEach_data() { addPairs(); }
    void tallyBillsGoOnceEach();
    void ledgraTakesAPeriodOnce_data() { addPairs(); }
    void ledgraTakesAPeriodOnce();
    void theSecondIsToldWhoRunsTheFirst();
};

// Every bill marked posted is in what Tally received, exactly once, and nothing else is.
void TestConcurrentExports::tallyBillsGoOnceEach()
{
    QFETCH(Side, first);
    QFETCH(Side, second);
    TwoCounters counters;
    const QStringList output = counters.runBoth(first, second, "tally");
    QVERIFY2(!output.contains("(did not end)") && !output.contains("(crashed)"),
             qPrintable(output.join('\n')));
    checkRefusalsNameTheFirst(output, "Tally");

    const QHash<QString, int> received = vouchersReceived(counters.tally);
    const TallyIdentity identity = TallyIdentity::of(counters.db);
    // 103 was posted before the runs, by nobody here.
    const QStringList posted = counters.rows(
        "SELECT DISTINCT billno FROM bill WHERE posted = 1 AND billno <> 103 ORDER BY billno");
    for (const QString &bill : posted)
        QVERIFY2(received.value(identity.voucherId(bill.toLongLong())) == 1,
                 qPrintable(QStringLiteral("bill %1 received %2 times\n%3")
                                .arg(bill)
                                .arg(received.value(identity.voucherId(bill.toLongLong())))
                                .arg(output.join('\n'))));
    QCOMPARE(received.size(), posted.size());
    // Between them, the two runs left nothing unsent.
    QCOMPARE(TallyBills(counters.db).list(lateJanuary(), false).size(), 0);
}

// One voucher in Ledgra for the period, one batch recorded; the other run is told why not.
void TestConcurrentExports::ledgraTakesAPeriodOnce()
{
    QFETCH(Side, first);
    QFETCH(Side, second);
    TwoCounters counters;
    const QStringList output = counters.runBoth(first, second, "ledgra");
    QVERIFY2(!output.contains("(did not end)") && !output.contains("(crashed)"),
             qPrintable(output.join('\n')));
    checkRefusalsNameTheFirst(output, "Ledgra");
    QCOMPARE(output.filter("Update sucessfull").size(), 1);
    const QStringList refused = output.filter(QRegularExpression("went to Ledgra before, as "
                                                                 "voucher SV42|Another export"));
    QVERIFY2(refused.size() == 1, qPrintable(output.join('\n')));
    QCOMPARE(counters.ledgraRows("SELECT lastno FROM entype WHERE code = 'S'"), QStringList{"42"});
    QCOMPARE(counters.ledgraRows("SELECT DISTINCT vouch_no FROM trans WHERE entype = 'S'"),
             QStringList{"SV42"});
    QCOMPARE(counters.rows("SELECT vouch_no, posted FROM LedgraBatch"), QStringList{"SV42|1"});
}

// While one run holds a company's export, another (its own connection, as another counter's)
// is turned away after its wait, told who holds it and since when; then it may run.
void TestConcurrentExports::theSecondIsToldWhoRunsTheFirst()
{
    TwoCounters counters;
    QSqlDatabase other = DataFile::openExisting(counters.dataPath);
    AppState::instance().UserId = "CLERK";
    const QString holder = ExportLock::thisRun();
    QVERIFY(holder.startsWith("user CLERK on "));
    {
        TallyExport first(counters.db, {counters.tally.address(), 10000});
        QCOMPARE(first.holdExport(), QString());
        TallyExport second(other, {counters.tally.address(), 10000});
        second.setLockWait(200);
        const TallyPost post = second.PostBillToTally(101);
        QCOMPARE(post.number, TallyErrors::Busy);
        QVERIFY2(post.message.startsWith("20609 / Another export to Tally of this company is "
                                         "running, by "
                                         + holder + " since "),
                 qPrintable(post.message));
        QVERIFY(post.message.endsWith(": nothing was sent to Tally. Try again once it has "
                                      "finished."));
        QVERIFY(counters.tally.requests.isEmpty());
        // The holder's own posts go on.
        QVERIFY(first.PostBillToTally(101).accepted());

        const ExportLock ledgra(counters.db, ExportLock::Target::Ledgra, 0);
        QVERIFY(ledgra.held());
        LedgraExport ledgraExport(other);
        ledgraExport.setLockWait(200);
        const LedgraExport::Outcome outcome = ledgraExport.run(lateJanuary());
        QVERIFY(!outcome.exported);
        QVERIFY2(outcome.message.startsWith("Another export to Ledgra of this company is running, "
                                            "by "
                                            + holder),
                 qPrintable(outcome.message));
        QCOMPARE(counters.ledgraRows("SELECT lastno FROM entype WHERE code = 'S'"),
                 QStringList{"41"});
    }
    // Both let go: the second runs.
    TallyExport second(other, {counters.tally.address(), 10000});
    QVERIFY(second.PostBillToTally(102).accepted());
    QVERIFY(LedgraExport(other).run(lateJanuary()).exported);
    AppState::instance().UserId.clear();
    DataFile::close(other);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString child = qEnvironmentVariable(ChildExport);
    if (!child.isEmpty())
        return runScreen(child);
    TestConcurrentExports test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrentexports.moc"

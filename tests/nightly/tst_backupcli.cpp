#include "BackupCommandLine.h"
#include "Clock.h"
#include "CommandLineCompany.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DatabaseKeys.h"
#include "DbError.h"
#include "Settings.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime night(QDate(2026, 4, 12), QTime(2, 30, 0));

// A company the tool logs on to, its data file open beside it as a counter's would be.
class BackupFixture : public TestFolder
{
public:
    BackupFixture()
        : dataFile(createDataFile("nightly.db"))
        , db(DataFile::openExisting(dataFile))
        , company(*this, db, "nightly.db", 2026)
    {}
    ~BackupFixture() { DataFile::close(db); }

    QString dataFile;
    QSqlDatabase db;
    CommandLineCompany company;

    QList<DataFileBackup::Copy> copies() const { return DataFileBackup(dataFile).copies(); }

    struct Run
    {
        int status;
        QString out;
        QString err;
    };

    // As the super user unless the arguments name another.
    static Run run(QStringList arguments)
    {
        if (!arguments.contains("--user"))
            arguments << "--user"
                      << "ORVAN";
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        BackupCommandLine command(outStream, errStream, [] { return QString(); });
        const int status = command.run(arguments);
        return {status, out, err};
    }
};

} // namespace

// orvan-backup: the day's copy made without a person, and one line for every way it can fail.
class TestBackupCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(night); }
    void cleanup() { Clock::clearFixed(); }
    void aCopyIsMadeAndPrinted_data();
    void aCopyIsMadeAndPrinted();
    void ifDueMakesOneADay();
    void failures_data();
    void failures();
    void aBackupThatFailsSaysWhere();
    void passwordFile_data();
    void passwordFile();
    void passwordFilePlace_data();
    void passwordFilePlace();
    void ifDueBesideALogon();
};

void TestBackupCommandLine::aCopyIsMadeAndPrinted_data()
{
    QTest::addColumn<QString>("user");
    QTest::addRow("the super user") << "ORVAN";
    // Backup Data File needs no right of its own: every user may make a copy from the menu.
    QTest::addRow("a clerk") << "CLERK";
}

void TestBackupCommandLine::aCopyIsMadeAndPrinted()
{
    QFETCH(QString, user);
    BackupFixture fixture;
    const auto run = BackupFixture::run({"--user", user});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const QList<DataFileBackup::Copy> copies = fixture.copies();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(run.out, copies.first().path + "\n");
    QCOMPARE(QFileInfo(copies.first().path).fileName(), QString("nightly-20260412-023000.db"));
    // A copy of the data, not an empty file: the users the tool logged on with are in it.
    QSqlDatabase copy = DataFile::openExisting(copies.first().path, DataFile::Access::ReadOnly);
    QCOMPARE(Sql::scalar(copy, "SELECT count(*) FROM loguser").toInt(), 2);
    DataFile::close(copy);
}

// The timer and the first logon of the day share one copy between them; without --if-due a copy
// is made all the same.
void TestBackupCommandLine::ifDueMakesOneADay()
{
    BackupFixture fixture;
    QCOMPARE(BackupFixture::run({"--if-due"}).status, 0);
    QCOMPARE(fixture.copies().size(), 1);

    Clock::setFixed(night.addSecs(60));
    const auto again = BackupFixture::run({"--if-due"});
    QCOMPARE(again.err, QString());
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QString("Today's backup is made already; none made now.\n"));
    QCOMPARE(fixture.copies().size(), 1);

    const auto anyway = BackupFixture::run({});
    QCOMPARE(anyway.status, 0);
    QCOMPARE(fixture.copies().size(), 2);
    QCOMPARE(anyway.out, fixture.copies().first().path + "\n");

    Clock::setFixed(night.addDays(1));
    const auto nextDay = BackupFixture::run({"--if-due"});
    QCOMPARE(nextDay.status, 0);
    QCOMPARE(fixture.copies().size(), 3);
    QCOMPARE(fixture.copies().first().madeAt, night.addDays(1));
}

void TestBackupCommandLine::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown option")
        << QStringList{"--when", "now"} << 2 << "Unknown option 'when'.";
    QTest::addRow("a name") << QStringList{"today"} << 2
                            << "Unexpected \"today\": there are options only.";
    QTest::addRow("unknown user") << QStringList{"--user", "NOBODY"} << 1
                                  << "Access denied Username/Password do not match";
    QTest::addRow("unknown company")
        << QStringList{"--company", "Green Leaf"} << 1
        << "There is no company named \"Green Leaf\"; the companies are Hotel Blue Lotus.";
}

void TestBackupCommandLine::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    BackupFixture fixture;
    const auto run = BackupFixture::run(arguments);
    QCOMPARE(run.err, "orvan-backup: " + message + "\n");
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QCOMPARE(fixture.copies().size(), 0);
}

// The copy's own failure names the file and the folder, on one line, so that the timer's log
// says what to mend.
void TestBackupCommandLine::aBackupThatFailsSaysWhere()
{
    BackupFixture fixture;
    fixture.writeFile("blocker", "a file where the folder would go");
    const QString folder = fixture.filePath("blocker/Backups");
    WriteIniValue(DatabaseKeys::BackupFolder, folder);
    const auto run = BackupFixture::run({});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("orvan-backup: The backup of the data file " + fixture.dataFile
                                + " to " + folder + " could not be made: "),
             qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
}

void TestBackupCommandLine::passwordFile_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<int>("status");
    QTest::addRow("the owner's alone") << 0600 << 0;
    QTest::addRow("readable by the group") << 0640 << 1;
    QTest::addRow("readable by everyone") << 0604 << 1;
}

// A timer reads the password from a file; one others may read is refused before any logon.
void TestBackupCommandLine::passwordFile()
{
    QFETCH(int, permissions);
    QFETCH(int, status);
    BackupFixture fixture;
    fixture.writeFile("nightly.password", "secret\n");
    const QString path = fixture.filePath("nightly.password");
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(permissions)), 0);
    qunsetenv("ORVAN_PASSWORD");
    qputenv("ORVAN_PASSWORD_FILE", QFile::encodeName(path));
    const auto run = BackupFixture::run({});
    qunsetenv("ORVAN_PASSWORD_FILE");
    QVERIFY2(run.status == status, qPrintable(run.err));
    QCOMPARE(fixture.copies().size(), status == 0 ? 1 : 0);
    if (status != 0)
        QCOMPARE(run.err,
                 QString("orvan-backup: The password file %1 may be read or changed by others: "
                         "make it yours alone (chmod 600 %1).\n")
                     .arg(path));
}

void TestBackupCommandLine::passwordFilePlace_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOfAnother");
    QTest::addColumn<bool>("fileOfAnother");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString inFolder = "The password file %1 lies in the folder %2, which others may change: "
                             "keep it in a folder of your own (chmod 700 %2).";
    QTest::addRow("own folder") << 0700 << false << false << QString();
    QTest::addRow("own folder others may read") << 0755 << false << false << QString();
    QTest::addRow("folder the group may change") << 0770 << false << false << inFolder;
    QTest::addRow("folder anyone may change") << 0777 << false << false << inFolder;
    QTest::addRow("own sticky folder anyone may change") << 01777 << false << false << QString();
    QTest::addRow("folder of another user") << 0755 << true << false << inFolder;
    QTest::addRow("sticky folder of another user") << 01777 << true << false << inFolder;
    QTest::addRow("file of another user")
        << 0700 << false << true
        << "The password file %1 belongs to another user: use a file of your own (chmod 600).";
}

// A password file someone else could put in place, or has put there, is no password file.
void TestBackupCommandLine::passwordFilePlace()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderOfAnother);
    QFETCH(bool, fileOfAnother);
    QFETCH(QString, refusal);
    if ((folderOfAnother || fileOfAnother) && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const uid_t nobody = 65534;
    BackupFixture fixture;
    const QString folder = fixture.filePath("secrets");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/nightly.password";
    fixture.writeFile("secrets/nightly.password", "secret\n");
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0600), 0);
    if (fileOfAnother)
        QCOMPARE(chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    if (folderOfAnother)
        QCOMPARE(chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    qunsetenv("ORVAN_PASSWORD");
    qputenv("ORVAN_PASSWORD_FILE", QFile::encodeName(path));
    const auto run = BackupFixture::run({});
    qunsetenv("ORVAN_PASSWORD_FILE");
    chmod(QFile::encodeName(folder).constData(), 0700); // for the test folder's removal
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(fixture.copies().size(), 1);
    } else {
        const QString message = refusal.contains("%2") ? refusal.arg(path, folder)
                                                       : refusal.arg(path);
        QCOMPARE(run.err, "orvan-backup: " + message + "\n");
        QCOMPARE(run.status, 1);
        QCOMPARE(fixture.copies().size(), 0);
    }
}

// The nightly copy started while a counter's first logon of the day makes its own, in two
// programs: one makes the day's copy, the other finds it made, and neither fails.
void TestBackupCommandLine::ifDueBesideALogon()
{
    Clock::clearFixed(); // the other program knows only the real clock
    BackupFixture fixture;
    // A file that takes a moment to copy, so that the two overlap.
    Sql::exec(fixture.db, "CREATE TABLE ballast (b BLOB)");
    Sql::exec(fixture.db,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
              "INSERT INTO ballast SELECT randomblob(4096) FROM n");
    const QString program = fixture.copyProgram("orvan-backup");
    QVERIFY(!program.isEmpty());
    QProcess nightly;
    nightly.start(program, {"--if-due", "--user", "ORVAN"});
    QVERIFY(nightly.waitForStarted());
    std::optional<DataFileBackup::Copy> logon;
    try {
        logon = DataFileBackup(fixture.dataFile).makeIfDue(Clock::today());
    } catch (const DbError &error) {
        QFAIL(qPrintable(error.textNamingFile()));
    }
    QVERIFY(nightly.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(nightly.readAllStandardError());
    const QString out = QString::fromLocal8Bit(nightly.readAllStandardOutput());
    QVERIFY2(nightly.exitStatus() == QProcess::NormalExit && nightly.exitCode() == 0,
             qPrintable(err));
    const QList<DataFileBackup::Copy> copies = fixture.copies();
    QCOMPARE(copies.size(), 1);
    if (logon)
        QCOMPARE(out, QString("Today's backup is made already; none made now.\n"));
    else
        QCOMPARE(out, copies.first().path + "\n");
    QCOMPARE(QDir(DataFileBackup(fixture.dataFile).folder()).entryList(QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TestBackupCommandLine)
#include "tst_backupcli.moc"

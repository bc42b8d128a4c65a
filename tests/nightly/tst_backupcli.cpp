#include "BackupCommandLine.h"
#include "Clock.h"
#include "CommandLineCompany.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DatabaseKeys.h"
#include "Settings.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

#include <sys/stat.h>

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

QTEST_GUILESS_MAIN(TestBackupCommandLine)
#include "tst_backupcli.moc"

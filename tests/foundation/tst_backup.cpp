/*
 * Tests of DataFileBackup for company data kept either in a file or in a server database. Each
 * test builds a company in a fresh TestFolder, pins the clock so copy names and times are fixed,
 * and drives make, makeIfDue, copies and restore directly, or through OpenCompany and
 * RecoverDataFile with answers queued in Dialogs. Settings written with WriteIniValue pick the
 * folder, the count kept and group access, and Clock::clearFixed after each test releases the
 * pinned time. Server tests need TestBackend::serverAddress and skip without it, and the last test
 * races two threads on one backup object.
 */
#include "BackupCommand.h"
#include "Clock.h"
#include "CompanyDirectory.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DataFileRecovery.h"
#include "DatabaseCopy.h"
#include "Dialogs.h"
#include "ServerErrors.h"
#include "Settings.h"
#include "Sql.h"
#include "TestBackend.h"
#include "TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

// The base time every test offsets from; copy names carry it as yyyyMMdd-HHmmss, so tests can
// spell expected file names.
const QDateTime morning(QDate(2026, 4, 12), QTime(9, 30, 15));

// The permissions of owner, group and others (not the ones of whoever runs the test).
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & QFileDevice::Permissions(0x7077);
}

// A company "A" in a directory of the test folder: on data.db there, or on a new database of
// the test server.
struct Company
{
    enum class On { File, Server };

    const TestFolder &folder;
    QString dataFile;
    // Depends on folder being declared before this member, so the reference is already bound when
    // the default initialiser runs.
    QString directoryPath = folder.filePath("dir.db");

    // A file company gets a fresh data file in the test folder; a server company gets a new
    // database URL, which then needs createDataFile to lay down the schema. Either way the
    // directory is created and "A" is added with that data file, so OpenCompany can find it by
    // name.
    explicit Company(const TestFolder &testFolder, On on = On::File)
        : folder(testFolder)
        , dataFile(on == On::File ? testFolder.createDataFile("data.db")
                                  : TestBackend::newDatabase())
    {
        if (on == On::Server)
            CompanyOpening::createDataFile(dataFile, false);
        CompanyDirectory::create(directoryPath);
        CompanyDirectory directory(directoryPath);
        CompanyRecord record;
        record.code = 1;
        record.name = "A";
        record.startDate = "2026-04-01";
        record.endDate = "2027-03-31";
        record.dataFile = dataFile;
        directory.add(record);
    }

    // Each call opens and closes its own connection, so no connection stays open while a backup or
    // restore runs; rows in tabmast are what the tests count to tell copies apart.
    void addTable(qint64 code) const
    {
        QSqlDatabase db = DataFile::openExisting(dataFile);
        Sql::exec(db, "INSERT INTO tabmast (tcode, tno, flag) VALUES (?, ?, 0)", {code, "T"});
        DataFile::close(db);
    }
    qint64 tables() const
    {
        QSqlDatabase db = DataFile::openExisting(dataFile);
        const qint64 count = Sql::scalar(db, "SELECT count(*) FROM tabmast").toLongLong();
        DataFile::close(db);
        return count;
    }
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Clock::clearFixed(); }
    void copiesAreKeptToTheLimit();
    void settingsChooseFolderAndCount();
    void damagedFileIsNotCopied();
    void restoredThroughTheRecoveryQuestion();
    void aKilledBackupIsClearedAtTheNext();
    void copiesStandAloneForTheOwner();
    void serverCopiesAreKeptAndRestored();
    void serverRestoredThroughTheRecoveryQuestion();
    void serverFailureLeavesNoCopy();
    void backupsStartedTogether_data();
    void backupsStartedTogether();
};

// Sixteen daily copies against a limit of 14: the two oldest, made on days 0 and 1, must be
// pruned, leaving days 2 to 15.
void TestBackup::copiesAreKeptToTheLimit()
{
    TestFolder folder;
    const Company company(folder);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 14);
    QVERIFY(backup.isDue(morning.date()));
    // Rows are added before each copy, so the copy of day d holds d + 1 rows: the oldest kept, day
    // 2, holds 3.
    for (int day = 0; day < 16; ++day) {
        Clock::setFixed(morning.addDays(day));
        company.addTable(day + 1);
        const DataFileBackup::Copy copy = backup.make();
        QCOMPARE(copy.madeAt, morning.addDays(day));
        QVERIFY(QFileInfo(copy.path).fileName().startsWith("data-2026"));
    }
    const QList<DataFileBackup::Copy> copies = backup.copies();
    QCOMPARE(copies.size(), 14);
    QCOMPARE(copies.first().madeAt, morning.addDays(15)); // newest first
    QCOMPARE(copies.last().madeAt, morning.addDays(2));   // the two oldest went
    // isDue is per date: false on the day that already has a copy, true on the next.
    QVERIFY(!backup.isDue(morning.addDays(15).date()));
    QVERIFY(backup.isDue(morning.addDays(16).date()));
    // Each copy is the file as it was: the first kept holds three tables.
    QSqlDatabase copy = DataFile::openExisting(copies.last().path, DataFile::Access::ReadOnly);
    QCOMPARE(Sql::scalar(copy, "SELECT count(*) FROM tabmast").toInt(), 3);
    DataFile::close(copy);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 14); // nothing half made
}

// A relative BackupFolder resolves inside the test folder, and BackupsKept replaces the count;
// three copies a minute apart with 2 kept leave 2.
void TestBackup::settingsChooseFolderAndCount()
{
    TestFolder folder;
    const Company company(folder);
    WriteIniValue("Database", "BackupFolder", "Copies");
    WriteIniValue("Database", "BackupsKept", "2");
    const DataFileBackup backup(company.dataFile);
    QCOMPARE(backup.folder(), folder.filePath("Copies"));
    QCOMPARE(backup.kept(), 2);
    for (int minute = 0; minute < 3; ++minute) {
        Clock::setFixed(morning.addSecs(60 * minute));
        backup.make();
    }
    QCOMPARE(backup.copies().size(), 2);
    // An empty BackupsKept falls back to DefaultKept instead of reading as zero.
    WriteIniValue("Database", "BackupsKept", "");
    QCOMPARE(DataFileBackup(company.dataFile).kept(), DataFileBackup::DefaultKept);
}

// The copy is checked: a damaged file never pushes a good copy out.
void TestBackup::damagedFileIsNotCopied()
{
    TestFolder folder;
    const Company company(folder);
    // With only one copy kept, a damaged file that still got copied would push out the good one.
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 1);
    Clock::setFixed(morning);
    const DataFileBackup::Copy good = backup.make();
    folder.damageTable("data.db", "bill"); // a table the opening does not check
    Clock::setFixed(morning.addDays(1));
    // make must throw a damaged DbError naming the data file, before pruning or leaving a file
    // behind.
    try {
        backup.make();
        QFAIL("a damaged file was copied");
    } catch (const DbError &error) {
        QVERIFY(error.isDamaged());
        QCOMPARE(error.file(), company.dataFile);
    }
    QCOMPARE(backup.copies().size(), 1);
    QCOMPARE(backup.copies().first().path, good.path);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 1);
}

// One row is in the backup and a second is added after it, so a restore that took the right copy
// leaves exactly one.
void TestBackup::restoredThroughTheRecoveryQuestion()
{
    TestFolder folder;
    const Company company(folder);
    company.addTable(1);
    const DataFileBackup backup(company.dataFile);
    Clock::setFixed(morning);
    const DataFileBackup::Copy copy = backup.make();
    company.addTable(2); // stored after the backup: lost with the damage
    folder.damageTable("data.db", "tabmast");

    CompanyDirectory directory(company.directoryPath);
    const OpenCompanyResult failed = OpenCompany(directory, "A");
    QCOMPARE(failed.status, OpenCompanyResult::Status::NeedsRecovery);
    // Journal and WAL files beside the damaged file must travel with it when it is set aside, or
    // they could be applied to the restored copy.
    folder.writeFile("data.db-journal", "a journal the damaged file left behind");
    folder.writeFile("data.db-wal", "a log the damaged file left behind");
    // One hour on, so the suffix of the set-aside file takes the restore's time and not the
    // backup's.
    Clock::setFixed(morning.addSecs(3600));
    // Answers are consumed in order: the recovery question's button, then the path for the
    // open-file dialog.
    Dialogs::queueAnswer(QStringLiteral("&Restore Backup"));
    Dialogs::queueAnswer(copy.path);
    RecoverDataFile(directory, failed);

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    // Three dialogs: the question listing the newest backup's time, the file choice and the
    // closing message.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].buttons, (QStringList{"&Yes", "&No", "&Restore Backup", "Cancel"}));
    QVERIFY(calls[0].text.contains("The file is damaged."));
    QVERIFY(calls[0].text.contains("the newest was made on 12/04/2026 09:30"));
    QCOMPARE(calls[1].kind, Dialogs::Kind::OpenFile);
    const QString replaced = company.dataFile + ".replaced-20260412-103015";
    QCOMPARE(calls[2].text,
             "The backup made on 12/04/2026 09:30 is now the data file " + company.dataFile
                 + ".\nThe file it replaced is kept as " + replaced
                 + ".\nWhat was stored after the backup was made must be keyed in again.");
    // The replaced file keeps its -journal and -wal under the new name, and none is left beside
    // the restored data file.
    QVERIFY(QFileInfo::exists(replaced));
    QVERIFY(QFileInfo::exists(replaced + "-journal"));
    QVERIFY(!QFileInfo::exists(company.dataFile + "-journal"));
    QVERIFY(QFileInfo::exists(replaced + "-wal"));

    OpenCompanyResult reopened = OpenCompany(directory, "A");
    QCOMPARE(reopened.status, OpenCompanyResult::Status::Opened);
    DataFile::close(reopened.connection);
    QCOMPARE(company.tables(), 1);
    QCOMPARE(directory.findByName("A")->dataFile, company.dataFile);
}

// Leftovers of killed copies share the data file's prefix and end in .partial, a -journal
// companion included; the next make deletes them. notes.partial does not match that prefix and
// must stay.
void TestBackup::aKilledBackupIsClearedAtTheNext()
{
    TestFolder folder;
    const Company company(folder);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 14);
    QDir().mkpath(backup.folder());
    const QStringList leftBehind = {"Backups/data-20260411-093015.db.partial",
                                    "Backups/data-20260411-093015.db.partial-journal",
                                    "Backups/data-20260410-093015.db.partial"};
    for (const QString &file : leftBehind)
        folder.writeFile(file, "cut short");
    folder.writeFile("Backups/notes.partial", "not ours");
    Clock::setFixed(morning);
    backup.make();
    // Compared as a list in QDir's default name order, so only the new copy and the foreign file
    // remain.
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files),
             (QStringList{"data-20260412-093015.db", "notes.partial"}));
}

// A copy is one file in rollback mode, whatever the data file's journal, readable by its owner
// (and the group when the setting asks).
void TestBackup::copiesStandAloneForTheOwner()
{
    TestFolder folder;
    const Company company(folder);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 14);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The data file itself is owner read and write only; the copy must match it.
    QCOMPARE(modeOf(company.dataFile), owner);
    Clock::setFixed(morning);
    const QString copy = backup.make().path;
    QCOMPARE(modeOf(copy), owner);
    QSqlDatabase opened = DataFile::openExisting(copy, DataFile::Access::ReadOnly);
    // A copy opened read-only reports rollback journalling, and the folder holds no -wal or -shm
    // beside it.
    QCOMPARE(Sql::scalar(opened, "PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    DataFile::close(opened);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 1);

    // GroupAccess widens later copies to group read and write; others still get nothing.
    WriteIniValue("Database", "GroupAccess", "1");
    Clock::setFixed(morning.addDays(1));
    QCOMPARE(modeOf(backup.make().path), owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

// A server's copies are archives in a private folder of the program folder named after the
// server and database, kept to the limit as a file's are; one put back replaces what the
// database holds.
void TestBackup::serverCopiesAreKeptAndRestored()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("no PostgreSQL server: scripts/test.sh starts one");
    TestFolder folder;
    const Company company(folder, Company::On::Server);
    // The database name is the URL's path without its leading slash; the copies folder is named
    // from the port and that name.
    const QString database = QUrl(company.dataFile).path().mid(1);
    const QString copies
        = QStringLiteral("backups/localhost_%1_%2").arg(QUrl(company.dataFile).port()).arg(database);
    WriteIniValue("Database", "BackupsKept", "2");
    const DataFileBackup backup(company.dataFile);
    QVERIFY(backup.isServer());
    QCOMPARE(backup.folder(), folder.filePath(copies));
    // Three daily copies with 2 kept; on day 1 a .partial named with day 0's timestamp imitates a
    // killed dump.
    for (int day = 0; day < 3; ++day) {
        if (day == 1) // what a dump killed on the first day left
            folder.writeFile(copies + "/" + database + "-20260412-093015.dump.partial", "cut");
        Clock::setFixed(morning.addDays(day));
        company.addTable(day + 1);
        const DataFileBackup::Copy copy = backup.make();
        QCOMPARE(copy.madeAt, morning.addDays(day));
        QCOMPARE(QFileInfo(copy.path).fileName(),
                 database + morning.addDays(day).toString("-yyyyMMdd-HHmmss") + ".dump");
        QCOMPARE(modeOf(copy.path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The server copies folder is private to its owner: read, write and search, nothing for group
    // or others.
    QCOMPARE(modeOf(backup.folder()),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QList<DataFileBackup::Copy> kept = backup.copies();
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.last().madeAt, morning.addDays(1));
    // Only the two kept archives remain: the day 0 archive and the .partial were both removed.
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 2); // the partial went too

    company.addTable(10);
    // restore returns an empty string when it succeeds; the oldest kept copy, from day 1, holds
    // two rows, so the row added after it is gone.
    QCOMPARE(backup.restore(kept.last()), QString());
    QCOMPARE(company.tables(), 2);

    // What is no archive is refused, and the database keeps what it holds.
    folder.writeFile("not-a-backup.dump", "text");
    try {
        // A Copy is built as {path, madeAt}; pg_restore's failure becomes a DbError numbered
        // ServerErrors::Archive, and the database is left as it was.
        backup.restore({folder.filePath("not-a-backup.dump"), morning});
        QFAIL("a file that is no archive was restored");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), ServerErrors::Archive);
        QVERIFY(error.description().startsWith("pg_restore could not put the backup"));
        QVERIFY(error.details().contains("pg_restore"));
    }
    QCOMPARE(company.tables(), 2);
}

// A database emptied of the company's tables is offered its backups, as a missing file is.
void TestBackup::serverRestoredThroughTheRecoveryQuestion()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("no PostgreSQL server: scripts/test.sh starts one");
    TestFolder folder;
    const Company company(folder, Company::On::Server);
    company.addTable(1);
    const DataFileBackup backup(company.dataFile);
    Clock::setFixed(morning);
    const DataFileBackup::Copy copy = backup.make();
    {
        QSqlDatabase db = DataFile::openExisting(company.dataFile);
        Sql::exec(db, "DROP SCHEMA public CASCADE");
        Sql::exec(db, "CREATE SCHEMA public");
        DataFile::close(db);
    }

    CompanyDirectory directory(company.directoryPath);
    const OpenCompanyResult failed = OpenCompany(directory, "A");
    QCOMPARE(failed.status, OpenCompanyResult::Status::NeedsRecovery);
    Dialogs::queueAnswer(QStringLiteral("&Restore Backup"));
    Dialogs::queueAnswer(copy.path);
    RecoverDataFile(directory, failed);

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].buttons, (QStringList{"&Yes", "&No", "&Restore Backup", "Cancel"}));
    QVERIFY(calls[0].text.contains("The database holds none of the company's tables."));
    QVERIFY(calls[0].text.contains("What the database holds now is replaced."));
    QCOMPARE(calls[1].kind, Dialogs::Kind::OpenFile);
    // Unlike the file case, the closing message names no replaced file, since the database itself
    // is refilled.
    QCOMPARE(calls[2].text,
             "The backup made on 12/04/2026 09:30 is now the company's data in the database "
                 + company.dataFile
                 + ".\nWhat was stored after the backup was made must be keyed in again.");
    OpenCompanyResult reopened = OpenCompany(directory, "A");
    QCOMPARE(reopened.status, OpenCompanyResult::Status::Opened);
    DataFile::close(reopened.connection);
    QCOMPARE(company.tables(), 1);
}

// pg_dump that cannot reach the server leaves nothing that looks like a backup, and the message
// names the server with pg_dump's own words kept as details.
void TestBackup::serverFailureLeavesNoCopy()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("no PostgreSQL server: scripts/test.sh starts one");
    TestFolder folder;
    QUrl away(TestBackend::serverAddress() + "/orvan");
    away.setPort(1);
    const DataFileBackup backup(away.toString(), folder.filePath("Backups"), 14);
    Clock::setFixed(morning);
    try {
        backup.make();
        QFAIL("a backup was made of a server that is not there");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), ServerErrors::CannotReach);
        QVERIFY(error.description().startsWith("The server localhost:1/orvan cannot be reached"));
        QVERIFY(error.details().contains("pg_dump"));
        // Not being damaged is what lets a logon carry on without that day's copy.
        QVERIFY(!error.isDamaged()); // the logon goes on without the day's copy
        QVERIFY(BackupCommand::failureText(backup, error)
                    .startsWith("The backup of the company's database " + away.toString()));
    }
    // Hidden files are listed too, so no dot-file from the failed dump can escape the check.
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(backup.copies().isEmpty());
}

// Each row runs once on a file and once on a server. copies lists the counts either start order
// may leave: two logons give one copy, two copies on demand give two, and logon plus on demand
// gives two when the logon copy comes first and one when it finds the demanded copy already made.
void TestBackup::backupsStartedTogether_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<bool>("firstIfDue");   // a first logon of the day (or orvan-backup --if-due)
    QTest::addColumn<bool>("secondIfDue");  // else a copy on demand
    QTest::addColumn<QList<int>>("copies"); // the counts either order may leave
    for (const bool server : {false, true}) {
        const char *on = server ? "server" : "file";
        QTest::addRow("%s: logon + logon", on) << server << true << true << QList<int>{1};
        QTest::addRow("%s: logon + on demand", on) << server << true << false << QList<int>{1, 2};
        QTest::addRow("%s: on demand + on demand", on) << server << false << false << QList<int>{2};
    }
}

// Two counters' first logon of the day, the nightly copy and a copy from the menu may start in
// one second: each ends well, the day has one copy where one was asked for, and two copies
// never share a name nor leave a half-made file.
void TestBackup::backupsStartedTogether()
{
    QFETCH(bool, onServer);
    QFETCH(bool, firstIfDue);
    QFETCH(bool, secondIfDue);
    QFETCH(QList<int>, copies);
    if (onServer && TestBackend::serverAddress().isEmpty())
        QSKIP("no PostgreSQL server: scripts/test.sh starts one");
    TestFolder folder;
    const Company company(folder, onServer ? Company::On::Server : Company::On::File);
    company.addTable(1);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 14);
    Clock::setFixed(morning);

    // Each thread writes only its own slot, and both are read only after both threads have been
    // waited on.
    struct Outcome
    {
        std::optional<DataFileBackup::Copy> copy;
        QString failure;
    };
    Outcome outcomes[2];
    // A countdown barrier: each thread decrements it and spins until it reaches zero, so both
    // calls begin together.
    std::atomic<int> waiting{2};
    // Threads of Qt's own: pg_dump runs as a process watched from them.
    const auto start = [&](int which, bool ifDue) {
        // which and ifDue are captured by value because start's parameters are gone once start
        // returns, while the thread keeps running.
        QThread *thread = QThread::create([&, which, ifDue] {
            // Both let go at once: the copies overlap.
            --waiting;
            while (waiting.load() > 0)
                QThread::yieldCurrentThread();
            try {
                // makeIfDue yields an empty optional when the day already has a copy; make always
                // yields one, wrapped to share the type.
                outcomes[which].copy = ifDue ? backup.makeIfDue(morning.date())
                                             : std::optional(backup.make());
            } catch (const DbError &error) {
                outcomes[which].failure = error.textNamingFile();
            }
        });
        thread->start();
        // The caller owns the thread and must wait on it before outcomes, waiting and backup go
        // out of scope.
        return std::unique_ptr<QThread>(thread);
    };
    const std::unique_ptr<QThread> first = start(0, firstIfDue);
    const std::unique_ptr<QThread> second = start(1, secondIfDue);
    // Generous two-minute waits cover a pg_dump run on a slow server.
    QVERIFY(first->wait(QDeadlineTimer(120000)));
    QVERIFY(second->wait(QDeadlineTimer(120000)));

    QCOMPARE(outcomes[0].failure, QString());
    QCOMPARE(outcomes[1].failure, QString());
    const QList<DataFileBackup::Copy> made = backup.copies();
    QVERIFY2(copies.contains(int(made.size())), qPrintable(QString::number(made.size())));
    // Whoever made no copy found the one made.
    QCOMPARE(int(outcomes[0].copy.has_value()) + int(outcomes[1].copy.has_value()),
             int(made.size()));
    if (made.size() == 2)
        QVERIFY(made[0].path != made[1].path);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), made.size()); // no .partial
    // File copies go through DatabaseCopy::check; server archives are only checked to be
    // non-empty.
    for (const DataFileBackup::Copy &copy : made) {
        if (!onServer)
            DatabaseCopy::check(copy.path, copy.path);
        else
            QVERIFY(QFileInfo(copy.path).size() > 0);
    }
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"

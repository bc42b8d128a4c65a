#include "Clock.h"
#include "CompanyDirectory.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DataFileRecovery.h"
#include "Dialogs.h"
#include "Settings.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

const QDateTime morning(QDate(2026, 4, 12), QTime(9, 30, 15));

// The permissions of owner, group and others (not the ones of whoever runs the test).
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & QFileDevice::Permissions(0x7077);
}

// A company "A" on data.db in a directory of the test folder.
struct Company
{
    const TestFolder &folder;
    QString dataFile = folder.createDataFile("data.db");
    QString directoryPath = folder.filePath("dir.db");

    explicit Company(const TestFolder &testFolder)
        : folder(testFolder)
    {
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
};

void TestBackup::copiesAreKeptToTheLimit()
{
    TestFolder folder;
    const Company company(folder);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 14);
    QVERIFY(backup.isDue(morning.date()));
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
    QVERIFY(!backup.isDue(morning.addDays(15).date()));
    QVERIFY(backup.isDue(morning.addDays(16).date()));
    // Each copy is the file as it was: the first kept holds three tables.
    QSqlDatabase copy = DataFile::openExisting(copies.last().path, DataFile::Access::ReadOnly);
    QCOMPARE(Sql::scalar(copy, "SELECT count(*) FROM tabmast").toInt(), 3);
    DataFile::close(copy);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 14); // nothing half made
}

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
    WriteIniValue("Database", "BackupsKept", "");
    QCOMPARE(DataFileBackup(company.dataFile).kept(), DataFileBackup::DefaultKept);
}

// The copy is checked: a damaged file never pushes a good copy out.
void TestBackup::damagedFileIsNotCopied()
{
    TestFolder folder;
    const Company company(folder);
    const DataFileBackup backup(company.dataFile, folder.filePath("Backups"), 1);
    Clock::setFixed(morning);
    const DataFileBackup::Copy good = backup.make();
    folder.damageTable("data.db", "bill"); // a table the opening does not check
    Clock::setFixed(morning.addDays(1));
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
    folder.writeFile("data.db-journal", "a journal the damaged file left behind");
    folder.writeFile("data.db-wal", "a log the damaged file left behind");
    Clock::setFixed(morning.addSecs(3600));
    Dialogs::queueAnswer(QStringLiteral("&Restore Backup"));
    Dialogs::queueAnswer(copy.path);
    RecoverDataFile(directory, failed);

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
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
    QCOMPARE(modeOf(company.dataFile), owner);
    Clock::setFixed(morning);
    const QString copy = backup.make().path;
    QCOMPARE(modeOf(copy), owner);
    QSqlDatabase opened = DataFile::openExisting(copy, DataFile::Access::ReadOnly);
    QCOMPARE(Sql::scalar(opened, "PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    DataFile::close(opened);
    QCOMPARE(QDir(backup.folder()).entryList(QDir::Files).size(), 1);

    WriteIniValue("Database", "GroupAccess", "1");
    Clock::setFixed(morning.addDays(1));
    QCOMPARE(modeOf(backup.make().path), owner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"

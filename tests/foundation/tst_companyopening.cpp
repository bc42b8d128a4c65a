#include "CompanyDirectory.h"
#include "CompanyList.h"
#include "DataFile.h"
#include "DataFileRecovery.h"
#include "Dialogs.h"
#include "FirstRun.h"
#include "Settings.h"
#include "Sql.h"
#include "TableExists.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

using Status = OpenCompanyResult::Status;

class TestCompanyOpening : public QObject
{
    Q_OBJECT
private slots:
    void companyList_data();
    void companyList();
    void tableExistsInAnyCase();
    void opensTheNamedCompany();
    void openFailures_data();
    void openFailures();
    void readOnlyDataFileIsRefused();
    void blankDataFileAsksForOne();
    void recoveryNoFallsBackToDefaultFile();
    void recoveryYesRefusesTheDirectory();
    void recoveryYesStoresTheChosenFile();
    void firstRun();

private:
    // A directory in the test folder with one company per (name, data file) pair.
    static QString makeDirectory(const TestFolder &folder,
                                 const QList<std::pair<QString, QString>> &companies);
    static QString dataFileOf(const QString &directoryPath, const QString &name);
};

QString TestCompanyOpening::makeDirectory(const TestFolder &folder,
                                          const QList<std::pair<QString, QString>> &companies)
{
    const QString path = folder.filePath("dir.db");
    CompanyDirectory::create(path);
    CompanyDirectory directory(path);
    int code = 0;
    for (const auto &[name, dataFile] : companies) {
        CompanyRecord record;
        record.code = ++code;
        record.name = name;
        record.startDate = "2026-04-01";
        record.endDate = "2027-03-31";
        record.dataFile = dataFile;
        directory.add(record);
    }
    return path;
}

QString TestCompanyOpening::dataFileOf(const QString &directoryPath, const QString &name)
{
    CompanyDirectory directory(directoryPath);
    return directory.findByName(name)->dataFile;
}

void TestCompanyOpening::companyList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("selected");
    const QStringList bac = {"B", "a", "C"};
    const QStringList sorted = {"a", "B", "C"};
    QTest::addRow("sorted without case, position 1") << bac << "1" << sorted << 1;
    QTest::addRow("position past the end selects the first") << bac << "3" << sorted << 0;
    QTest::addRow("no saved position") << bac << "" << sorted << 0;
    QTest::addRow("text as position") << bac << "abc" << sorted << 0;
    QTest::addRow("empty directory") << QStringList() << "0" << QStringList() << -1;
}

void TestCompanyOpening::companyList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, saved);
    QFETCH(QStringList, shown);
    QFETCH(int, selected);
    const CompanyList list = CompanyList::build(names, saved);
    QCOMPARE(list.names, shown);
    QCOMPARE(list.selected, selected);
}

void TestCompanyOpening::tableExistsInAnyCase()
{
    TestFolder folder;
    const QString directory = makeDirectory(folder, {});
    QVERIFY(TableExists(directory, "drcomp"));
    QVERIFY(!TableExists(directory, "bill"));
    const QString data = folder.createDataFile("data.db");
    QVERIFY(TableExists(data, "VWBILL")); // views count too
    folder.writeFile("text.db", "just text");
    QVERIFY_THROWS_EXCEPTION(DbError, TableExists(folder.filePath("text.db"), "bill"));
}

void TestCompanyOpening::opensTheNamedCompany()
{
    TestFolder folder;
    const QString first = folder.createDataFile("first.db");
    const QString second = folder.createDataFile("second.db");
    CompanyDirectory directory(makeDirectory(folder, {{"Café d'Or", first}, {"Café d'Or", second}}));
    OpenCompanyResult result = OpenCompany(directory, "Café d'Or");
    QCOMPARE(result.status, Status::Opened);
    QCOMPARE(result.details.dataFile, first); // of two rows with one name, the first counts
    QCOMPARE(result.details.connectionText,
             "Provider=SQLite;Data Source=" + first + " ;Persist Security Info=False");
    QCOMPARE(result.details.startDate, QDate(2026, 4, 1));
    QCOMPARE(Sql::scalar(result.connection, "SELECT count(*) FROM customer").toInt(), 1);
    DataFile::close(result.connection);
}

void TestCompanyOpening::openFailures_data()
{
    QTest::addColumn<QString>("fileName");   // what DIRNAME names, in the test folder
    QTest::addColumn<QByteArray>("content"); // written there first unless null
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("errorNumber");
    QTest::addRow("missing file") << "gone.db" << QByteArray() << int(Status::NeedsRecovery) << 14;
    QTest::addRow("not a database")
        << "notes.db" << QByteArray(4096, 'x') << int(Status::NeedsRecovery) << 26;
    QTest::addRow("a folder") << "folder.db" << QByteArray() << int(Status::NeedsRecovery) << 14;
}

void TestCompanyOpening::openFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(int, errorNumber);
    TestFolder folder;
    const QString path = folder.filePath(fileName);
    if (!content.isNull())
        folder.writeFile(fileName, content);
    if (fileName == "folder.db")
        QDir(folder.path()).mkdir(fileName);
    CompanyDirectory directory(makeDirectory(folder, {{"A", path}}));

    OpenCompanyResult result = OpenCompany(directory, "A");
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.error.number() & 0xff, errorNumber);
    QVERIFY(!result.error.description().isEmpty());
    // Nothing was created or changed on the way.
    QCOMPARE(QFile::exists(path), !content.isNull() || fileName == "folder.db");
    if (!content.isNull())
        QCOMPARE(folder.readFile(fileName), content);
}

void TestCompanyOpening::readOnlyDataFileIsRefused()
{
    if (geteuid() == 0)
        QSKIP("root writes to read-only files");
    TestFolder folder;
    const QString path = folder.createDataFile("ro.db");
    QFile::setPermissions(path, QFile::ReadOwner);
    CompanyDirectory directory(makeDirectory(folder, {{"A", path}}));
    const OpenCompanyResult result = OpenCompany(directory, "A");
    QCOMPARE(result.status, Status::NeedsRecovery);
}

void TestCompanyOpening::blankDataFileAsksForOne()
{
    TestFolder folder;
    CompanyDirectory directory(makeDirectory(folder, {{"A", "   "}}));
    Dialogs::queueAnswer(QString()); // the file dialog is cancelled
    const OpenCompanyResult result = OpenCompany(directory, "A");
    QCOMPARE(result.status, Status::NeedsRecovery);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].text, QStringLiteral("Server Not specified Please Provide Server Details "));
    QCOMPARE(calls[1].kind, Dialogs::Kind::OpenFile);

    QCOMPARE(OpenCompany(directory, "Nobody").status, Status::Stopped);
    QCOMPARE(Dialogs::takeCalls().value(0).text, QStringLiteral("Cannot Load Company Details"));
}

void TestCompanyOpening::recoveryNoFallsBackToDefaultFile()
{
    TestFolder folder;
    CompanyDirectory directory(makeDirectory(folder, {{"A", folder.filePath("gone.db")}}));
    const OpenCompanyResult failed = OpenCompany(directory, "A");
    QCOMPARE(failed.status, Status::NeedsRecovery);

    Dialogs::queueAnswer(false);
    RecoverDataFile(directory, failed.companyRowId, failed.error);
    const QString question = Dialogs::takeCalls().value(0).text;
    QVERIFY(question.startsWith(QString::number(failed.error.number()) + "  "));
    QVERIFY(question.endsWith(";\n Click \"Yes\" if you like to select Data File or else Click "
                              "\"No\" to continue with default Data ?"));
    QCOMPARE(directory.findByName("A")->dataFile, folder.filePath("OrvanData.db"));

    OpenCompanyResult second = OpenCompany(directory, "A");
    QCOMPARE(second.status, Status::Opened);
    QCOMPARE(second.details.dataFile, folder.filePath("OrvanData.db"));
    DataFile::close(second.connection);
}

void TestCompanyOpening::recoveryYesRefusesTheDirectory()
{
    TestFolder folder;
    const QString directoryPath = makeDirectory(folder, {{"A", folder.filePath("gone.db")}});
    CompanyDirectory directory(directoryPath);
    Dialogs::queueAnswer(true);
    Dialogs::queueAnswer(directoryPath);
    RecoverDataFile(directory, directory.findByName("A")->rowId, DbError(14, "cannot open"));
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.last().text, QStringLiteral("Please select correct data file, Try Again later!"));
    QCOMPARE(calls.last().icon, Dialogs::Icon::Critical);
    QCOMPARE(directory.findByName("A")->dataFile, folder.filePath("gone.db"));
}

void TestCompanyOpening::recoveryYesStoresTheChosenFile()
{
    TestFolder folder;
    const QString chosen = folder.createDataFile("chosen.db");
    CompanyDirectory directory(makeDirectory(folder, {{"A", folder.filePath("gone.db")}}));
    Dialogs::queueAnswer(true);
    Dialogs::queueAnswer(chosen);
    RecoverDataFile(directory, directory.findByName("A")->rowId, DbError(14, "cannot open"));
    QCOMPARE(Dialogs::takeCalls().last().text, QStringLiteral("Data File Selected Successfully.."));
    QCOMPARE(directory.findByName("A")->dataFile, chosen);
}

void TestCompanyOpening::firstRun()
{
    TestFolder folder;
    QVERIFY(FirstRun::ensure());
    const QString directoryPath = ReadIniValue("SYSTEM", "SYSPATH");
    QCOMPARE(directoryPath, folder.filePath("OrvanDirectory.db"));
    {
        CompanyDirectory directory(directoryPath);
        const QList<CompanyRecord> companies = directory.companies();
        QCOMPARE(companies.size(), 1);
        QCOMPARE(companies[0].name, QStringLiteral("Demo Restaurant"));
        QCOMPARE(companies[0].dataFile, folder.filePath("OrvanData.db"));
        OpenCompanyResult opened = OpenCompany(directory, "Demo Restaurant");
        QCOMPARE(opened.status, Status::Opened);
        const QSqlDatabase &db = opened.connection;
        QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM itmmast").toInt(), 12);
        QCOMPARE(Sql::scalar(db, "SELECT count(DISTINCT igroup) FROM itmmast").toInt(), 4);
        QCOMPARE(Sql::scalar(db, "SELECT count(DISTINCT stax) FROM itmmast").toInt(), 2);
        QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM tabmast").toInt(), 8);
        QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM customer WHERE cuname = 'ROOM SERVICE'")
                     .toInt(),
                 1);
        DataFile::close(opened.connection);
    }
    QVERIFY(!FirstRun::ensure()); // once only
}

QTEST_GUILESS_MAIN(TestCompanyOpening)
#include "tst_companyopening.moc"

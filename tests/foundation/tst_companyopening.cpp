#include "CompanyDirectory.h"
#include "CompanyList.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "DataFileRecovery.h"
#include "Dialogs.h"
#include "FirstRun.h"
#include "ServerErrors.h"
#include "Settings.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TableExists.h"
#include "TestBackend.h"
#include "TestFolder.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

using Status = OpenCompanyResult::Status;

using Fault = DataFileFault;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                      : QByteArray();
}

} // namespace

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
    void blankDataFileAsksForOne();
    void readOnlyDirectoryStillLists();
    void serverRefusals_data();
    void serverRefusals();
    void recovery_data();
    void recovery();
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
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("errorNumber"); // SQLite's primary code
    QTest::addRow("missing file") << Fault::Missing << 14;
    QTest::addRow("not a database") << Fault::NotADatabase << 26;
    QTest::addRow("a folder") << Fault::Folder << 14;
    QTest::addRow("a pipe") << Fault::Pipe << 14;
    QTest::addRow("read-only file") << Fault::ReadOnlyFile << 8;
    QTest::addRow("read-only folder") << Fault::ReadOnlyFolder << 8;
    QTest::addRow("damaged table") << Fault::Damaged << 11;
    QTest::addRow("cut short") << Fault::Truncated << 11;
}

// Each fault is found when the company opens, before anything is written, and leads to the
// recovery rather than to a failure at the first bill.
void TestCompanyOpening::openFailures()
{
    QFETCH(Fault, fault);
    QFETCH(int, errorNumber);
    TestFolder folder;
    const QString path = folder.makeFaulty("data.db", fault);
    const QByteArray before = contentOf(path);
    CompanyDirectory directory(makeDirectory(folder, {{"A", path}}));

    OpenCompanyResult result;
    {
        Unprivileged unprivileged;
        QVERIFY(unprivileged.holds());
        result = OpenCompany(directory, "A");
    }
    QCOMPARE(result.status, Status::NeedsRecovery);
    QCOMPARE(result.error.number() & 0xff, errorNumber);
    QCOMPARE(result.error.file(), path);
    QVERIFY(!result.connection.isValid());
    // Nothing was created or changed on the way.
    QCOMPARE(contentOf(path), before);
    QCOMPARE(QFileInfo::exists(path), fault != Fault::Missing);
    QVERIFY(!QFileInfo::exists(path + "-journal"));
}

void TestCompanyOpening::serverRefusals_data()
{
    QTest::addColumn<QString>("database"); // what to make on the test server
    // %1: the server's address, %2: the database; "reader/" the address for orvan_reader
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("says");
    QTest::addRow("server down") << ""
                                 << "postgresql://orvan@127.0.0.1:1/shop" << QByteArray()
                                 << ServerErrors::CannotReach
                                 << "127.0.0.1:1/shop cannot be reached";
    QTest::addRow("wrong password") << "company"
                                    << "%1/%2" << QByteArray("wrong") << ServerErrors::NoPassword
                                    << "the password is missing or wrong";
    QTest::addRow("no such database")
        << ""
        << "%1/nowhere" << QByteArray() << ServerErrors::Refused << "has no database \"nowhere\"";
    QTest::addRow("empty database") << "empty"
                                    << "%1/%2" << QByteArray() << ServerErrors::NoCompany
                                    << "is empty: no company lives there yet";
    QTest::addRow("another program's tables")
        << "foreign"
        << "%1/%2" << QByteArray() << ServerErrors::Foreign << "tables of another program";
    QTest::addRow("a newer Orvan")
        << "newer"
        << "%1/%2" << QByteArray() << ServerErrors::Newer << "made by a newer version of Orvan";
    QTest::addRow("a user who may only read")
        << "readable"
        << "reader/%2" << QByteArray("reader") << ServerErrors::CannotWrite
        << "The user orvan_reader may not change the table";
    QTest::addRow("password in the address")
        << ""
        << "postgresql://orvan:secret@localhost/shop" << QByteArray() << ServerErrors::BadAddress
        << "put it in ~/.pgpass";
}

// A company on a server that cannot be used is refused at the logon, naming the server and
// what to do, and nothing is written there.
void TestCompanyOpening::serverRefusals()
{
    QFETCH(QString, database);
    QFETCH(QString, address);
    QFETCH(QByteArray, password);
    QFETCH(int, errorNumber);
    QFETCH(QString, says);
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server was started for the tests");
    TestFolder folder;
    QString name;
    if (!database.isEmpty()) {
        const QString uri = TestBackend::newDatabase();
        name = uri.section('/', -1);
        QSqlDatabase db = DataFile::openExisting(uri, DataFile::Access::ReadOnly);
        if (database == "company" || database == "newer")
            CompanyOpening::createDataFile(uri, false);
        if (database == "foreign")
            Sql::exec(db, "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT)");
        if (database == "newer")
            Sql::exec(db, "UPDATE orvanschema SET version = 99");
        if (database == "readable") {
            CompanyOpening::createDataFile(uri, false);
            Sql::exec(db,
                      "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                      "'orvan_reader') THEN CREATE ROLE orvan_reader LOGIN PASSWORD 'reader'; "
                      "END IF; END $$");
            Sql::exec(db, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO orvan_reader");
        }
        DataFile::close(db);
    }
    QUrl reader(TestBackend::serverAddress());
    reader.setUserName("orvan_reader");
    const QString uri = QString(address)
                            .replace("reader/", reader.toString() + '/')
                            .replace("%1", TestBackend::serverAddress())
                            .replace("%2", name);
    CompanyDirectory directory(makeDirectory(folder, {{"A", uri}}));
    const QByteArray kept = qgetenv("PGPASSWORD");
    if (!password.isEmpty())
        qputenv("PGPASSWORD", password);
    const OpenCompanyResult result = CompanyOpening::open(directory, "A");
    qputenv("PGPASSWORD", kept);
    QVERIFY(result.status != Status::Opened);
    QVERIFY(!result.connection.isValid());
    QCOMPARE(result.error.number(), errorNumber);
    QVERIFY2(result.error.description().contains(says), qPrintable(result.error.description()));
    QVERIFY(!result.error.description().contains("secret"));
    if (database == "empty" || database == "foreign") {
        QSqlDatabase db = DataFile::openExisting(uri, DataFile::Access::ReadOnly);
        QCOMPARE(SqlDialect::schemaVersion(db), 0); // nothing was made there
        DataFile::close(db);
    }
}

void TestCompanyOpening::readOnlyDirectoryStillLists()
{
    TestFolder folder;
    const QString path = makeDirectory(folder, {{"A", folder.createDataFile("a.db")}});
    QFile::setPermissions(path, QFile::ReadOwner);
    Unprivileged unprivileged;
    CompanyDirectory directory(path);
    QCOMPARE(directory.companies().size(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, directory.setDataFile(directory.companies()[0].rowId, "b"));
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

void TestCompanyOpening::recovery_data()
{
    QTest::addColumn<QString>("failing");     // the company's data file, in the test folder
    QTest::addColumn<QStringList>("answers"); // "<directory>" and "<chosen>" stand for paths
    QTest::addColumn<QStringList>("buttons"); // offered
    QTest::addColumn<QString>("stored");      // the company's data file afterwards
    QTest::addColumn<QString>("lastMessage"); // after the question; empty: none
    const QStringList all = {"&Yes", "&No", "Cancel"};
    QTest::addRow("no data file named, none chosen: No")
        << "" << QStringList{"&No"} << all << "OrvanData.db"
        << "";
    QTest::addRow("No: the default data file, made anew")
        << "gone.db" << QStringList{"&No"} << all << "OrvanData.db"
        << "";
    QTest::addRow("Cancel changes nothing")
        << "gone.db" << QStringList{"Cancel"} << all << "gone.db"
        << "";
    QTest::addRow("Yes refuses the directory")
        << "gone.db" << QStringList{"&Yes", "<directory>"} << all << "gone.db"
        << "Please select correct data file, Try Again later!";
    QTest::addRow("Yes stores the chosen file")
        << "gone.db" << QStringList{"&Yes", "<chosen>"} << all << "chosen.db"
        << "Data File Selected Successfully..";
    // Falling back to the file that failed would only fail again, for ever.
    QTest::addRow("no No when the default data file is the one that failed")
        << "OrvanData.db" << QStringList{"Cancel"} << QStringList{"&Yes", "Cancel"}
        << "OrvanData.db"
        << "";
}

void TestCompanyOpening::recovery()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, buttons);
    QFETCH(QString, stored);
    QFETCH(QString, lastMessage);
    TestFolder folder;
    if (failing == "OrvanData.db")
        folder.writeFile(failing, "not a database at all");
    const QString chosen = folder.createDataFile("chosen.db");
    const QString named = failing.isEmpty() ? QStringLiteral("   ") : folder.filePath(failing);
    const QString directoryPath = makeDirectory(folder, {{"A", named}});
    CompanyDirectory directory(directoryPath);
    if (failing.isEmpty())
        Dialogs::queueAnswer(QString()); // no file chosen when asked for one
    const OpenCompanyResult failed = OpenCompany(directory, "A");
    QCOMPARE(failed.status, Status::NeedsRecovery);
    Dialogs::takeCalls();

    for (QString answer : answers)
        Dialogs::queueAnswer(
            answer.replace("<directory>", directoryPath).replace("<chosen>", chosen));
    RecoverDataFile(directory, failed);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    const Dialogs::Call &question = calls.first();
    QCOMPARE(question.kind, Dialogs::Kind::Choice);
    QCOMPARE(question.buttons, buttons);
    QVERIFY(question.text.startsWith(failed.error.text()
                                     + ";\n Click \"Yes\" if you like to "
                                       "select Data File or else Click \"No\" to continue with "
                                       "default Data ?\n"));
    const QString says = failing.isEmpty() ? QStringLiteral("\"A\" names no data file")
                                           : "\"A\" keeps its data in " + named;
    QVERIFY2(question.text.contains(says), qPrintable(question.text));
    QCOMPARE(calls.last().kind == Dialogs::Kind::Message ? calls.last().text : QString(),
             lastMessage);
    QCOMPARE(directory.findByName("A")->dataFile,
             stored == failing ? named : folder.filePath(stored));

    if (stored != failing) {
        OpenCompanyResult second = OpenCompany(directory, "A");
        QCOMPARE(second.status, Status::Opened);
        DataFile::close(second.connection);
    }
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

#include "DataFile.h"
#include "Settings.h"
#include "Sql.h"
#include "StayraLink.h"
#include "TestFolder.h"

#include <QElapsedTimer>
#include <QTest>

#include <sys/stat.h>

using StayraLink::Status;

class TestStayraLink : public QObject
{
    Q_OBJECT
private slots:
    void findGuest_data();
    void findGuest();
    void connectionTextForms_data();
    void connectionTextForms();
    void pipeIsRefusedAtOnce();
    void silentHotelIsGivenUp();
};

void TestStayraLink::findGuest_data()
{
    QTest::addColumn<QString>("setting"); // %1 stands for the hotel file's path
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("guest");
    QTest::addRow("guest in the room") << "%1"
                                       << "101" << int(Status::Found) << "Anita D'Souza";
    QTest::addRow("checked out") << "%1"
                                 << "102" << int(Status::NotFound) << "";
    QTest::addRow("no such room") << "%1"
                                  << "999" << int(Status::NotFound) << "";
    QTest::addRow("two open check-ins: the first") << "%1"
                                                   << "103" << int(Status::Found) << "First";
    QTest::addRow("no setting") << ""
                                << "101" << int(Status::NotConfigured) << "";
    QTest::addRow("hotel file missing") << "%1.gone"
                                        << "101" << int(Status::Failed) << "";
    QTest::addRow("not a database") << "%1.txt"
                                    << "101" << int(Status::Failed) << "";
}

void TestStayraLink::findGuest()
{
    QFETCH(QString, setting);
    QFETCH(QString, room);
    QFETCH(int, status);
    QFETCH(QString, guest);
    TestFolder folder;
    const QString hotelPath = folder.filePath("stayra.db");
    QSqlDatabase hotel = DataFile::openOrCreate(hotelPath);
    Sql::execScript(hotel,
                    "CREATE TABLE roommast (rocode INTEGER, roname TEXT);"
                    "CREATE TABLE checkin (roomno INTEGER, cname TEXT, fdisc REAL, status TEXT);"
                    "INSERT INTO roommast VALUES (1, '101'), (2, '102'), (3, '103');"
                    "INSERT INTO checkin VALUES (1, 'Anita D''Souza', 12.5, NULL),"
                    "(2, 'Gone Guest', 5, 'O'), (3, 'First', 0, ''), (3, 'Second', 0, '')");
    DataFile::close(hotel);
    folder.writeFile("stayra.db.txt", "not a database at all");
    WriteIniValue("Database", "StayraDSN", setting.arg(hotelPath));

    const StayraLink::Lookup lookup = StayraLink::findGuest(room);
    QCOMPARE(int(lookup.status), status);
    QCOMPARE(lookup.guestName, guest);
    if (guest.startsWith("Anita"))
        QCOMPARE(lookup.guestDiscount, Money::fromText("12.5"));
    if (lookup.status == Status::Failed)
        QVERIFY(!lookup.error.description().isEmpty());
    QVERIFY(!QFile::exists(hotelPath + ".gone")); // never created by a look-up
}

void TestStayraLink::connectionTextForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addRow("bare path") << "/srv/stayra.db"
                               << "/srv/stayra.db";
    QTest::addRow("connection text")
        << "Provider=SQLite;Data Source=/srv/stayra.db ;Persist Security Info=False"
        << "/srv/stayra.db";
    QTest::addRow("any case") << "data source = /srv/s.db"
                              << "/srv/s.db";
}

void TestStayraLink::connectionTextForms()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(StayraLink::databasePath(text), path);
    QVERIFY(StayraLink::isRoom("101"));
    QVERIFY(!StayraLink::isRoom("T1"));
}

// A pipe would hold the counter until something wrote to it: it is no hotel file.
void TestStayraLink::pipeIsRefusedAtOnce()
{
    TestFolder folder;
    const QString pipe = folder.filePath("stayra.fifo");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    WriteIniValue("Database", "StayraDSN", "Provider=SQLite;Data Source=" + pipe);
    QElapsedTimer timer;
    timer.start();
    const StayraLink::Lookup lookup = StayraLink::findGuest("101");
    QVERIFY(timer.elapsed() < StayraLink::AnswerLimit.count()); // refused, not timed out
    QCOMPARE(lookup.status, Status::Failed);
    QVERIFY2(lookup.error.description().contains("pipe"), qPrintable(lookup.error.description()));
    const QString message = StayraLink::failureMessage(lookup);
    QVERIFY(message.contains(pipe));
    QVERIFY(message.contains("DataBase/StayraDSN"));
}

// A hotel file that does not answer (here held locked by the hotel's own program) is given up
// at the limit, and the counter is told so.
void TestStayraLink::silentHotelIsGivenUp()
{
    TestFolder folder;
    const QString hotelPath = folder.filePath("stayra.db");
    QSqlDatabase hotel = DataFile::openOrCreate(hotelPath);
    Sql::execScript(hotel,
                    "CREATE TABLE roommast (rocode INTEGER, roname TEXT);"
                    "CREATE TABLE checkin (roomno INTEGER, cname TEXT, fdisc REAL, "
                    "status TEXT)");
    // The hotel's program keeps a rollback journal, in which its writer shuts readers out.
    Sql::exec(hotel, "PRAGMA journal_mode=DELETE");
    Sql::exec(hotel, "BEGIN EXCLUSIVE");
    WriteIniValue("Database", "StayraDSN", hotelPath);
    const StayraLink::Lookup lookup = StayraLink::findGuest("101", std::chrono::milliseconds(200));
    Sql::exec(hotel, "ROLLBACK");
    DataFile::close(hotel);
    QCOMPARE(lookup.status, Status::Failed);
    QCOMPARE(lookup.error.number(), StayraLink::NoAnswer);
    QVERIFY(StayraLink::failureMessage(lookup).contains(hotelPath));
}

QTEST_GUILESS_MAIN(TestStayraLink)
#include "tst_stayralink.moc"

/*
 * Drives TallyExport against an ExportFixture's company database and a FakeTallyServer that
 * records each request and answers as a case tells it. listBills picks the period's bills, and
 * PostBillToTally sends one bill and marks it posted only when the answer accepts it. postBills
 * walks a whole period, reporting each bill to a progress callback, and postParties sends the
 * customer ledgers; the sales and party messages are also written to files. The cases check the
 * TallyPost result and message, the posted column and what reached the server, including time
 * limits, oversized or unreadable answers and a server that is not listening.
 */
#include "DataFile.h"
#include "ExportFixture.h"
#include "FakeTallyServer.h"
#include "Settings.h"
#include "Sql.h"
#include "TallyExport.h"
#include "TallyKeys.h"
#include "TallyMessages.h"
#include "TallyPoster.h"

#include "TestBackend.h"
#include <QFile>
#include <QRegularExpression>

#include <QTest>

namespace {

// The results are kept as ints so that QFETCH data columns can hold them and a mismatch prints a
// plain number.
constexpr int Accepted = int(TallyPost::Result::Accepted);
constexpr int Refused = int(TallyPost::Result::Refused);
constexpr int Failed = int(TallyPost::Result::Failed);

ExportPeriod lateJanuary()
{
    return {QDate(2014, 1, 28), QDate(2014, 1, 31)};
}

// The numbers keep the order of the list, so the result can be compared to an expected list in
// order.
QStringList billNumbers(const QList<TallyBill> &bills)
{
    QStringList numbers;
    for (const TallyBill &bill : bills)
        numbers << QString::number(bill.billNo);
    return numbers;
}

} // namespace

class TestTallyExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void listsThePeriodsBills_data();
    void listsThePeriodsBills();
    void billSums();
    void postingOneBill_data();
    void postingOneBill();
    void postingTwiceAltersTheVoucher();
    void eachDataFileHasItsOwnVouchers();
    void aBillThatIsGoneIsNotSent();
    void partiesAreWrittenAndSent();
    void settingsNameTheServer();
    void postingEveryBillOfAPeriod();
    void aSilentTallyIsSentNothingMore();
    void aControlCharacterInANameStopsNothing();
};

void TestTallyExport::listsThePeriodsBills_data()
{
    // withPosted adds the bills already marked posted. The expected lists keep the order listBills
    // returns, which is not the order of bill numbers.
    QTest::addColumn<bool>("withPosted");
    QTest::addColumn<QStringList>("bills");
    // 107 is customer -1, which is no customer; 105 lies outside the period.
    QTest::addRow("unposted only, posted empty or 0")
        << false << QStringList{"101", "102", "106", "104"};
    // 103 is the only posted bill in the period, so it is the one row that withPosted adds.
    QTest::addRow("with posted") << true << QStringList{"101", "102", "106", "103", "104"};
}

void TestTallyExport::listsThePeriodsBills()
{
    QFETCH(bool, withPosted);
    QFETCH(QStringList, bills);
    ExportFixture fixture;
    const QList<TallyBill> listed = TallyExport(fixture.db).listBills(lateJanuary(), withPosted);
    QCOMPARE(billNumbers(listed), bills);
    // Each listed bill carries its posted flag, true for bill 103 alone.
    for (const TallyBill &bill : listed)
        QCOMPARE(bill.posted, bill.billNo == 103);
}

void TestTallyExport::billSums()
{
    ExportFixture fixture;
    const QList<TallyBill> bills = TallyExport(fixture.db).listBills(lateJanuary(), false);
    // This is second in the unposted list, which listsThePeriodsBills pins as bill 102.
    const TallyBill &twoLines = bills.at(1);
    QCOMPARE(twoLines.billNo, 102);
    QCOMPARE(twoLines.date, QDate(2014, 1, 28));
    QCOMPARE(twoLines.customerName, QStringLiteral("O'Brien <Ltd>"));
    // The total is gross plus tax less discount: 200 + 10 - 20 = 190.
    QCOMPARE(twoLines.figures.gross().format(), QStringLiteral("200.00"));
    QCOMPARE(twoLines.figures.tax.format(), QStringLiteral("10.00"));
    QCOMPARE(twoLines.figures.discount.format(), QStringLiteral("20.00"));
    QCOMPARE(twoLines.total().format(), QStringLiteral("190.00"));
}

void TestTallyExport::postingOneBill_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    // The message is matched as a prefix, because the failed cases go on with the server's address
    // and port, which change from run to run.
    QTest::addColumn<QString>("message");
    QTest::addRow("created") << "created" << Accepted << "1 Records Created 0 / Records Altered ";
    QTest::addRow("altered") << "altered" << Accepted << "0 Records Created 1 / Records Altered ";
    // A refusal returns the server's line error as it stands.
    QTest::addRow("line error") << "line error" << Refused
                                << "Voucher totals do not match! Dr: 105.00 Dr Cr: 100.00 Cr";
    // A ledger of the program's own that Tally lacks: the refusal names the setting.
    QTest::addRow("the add-on's ledger unknown to Tally")
        << "no add-on ledger" << Refused
        << "Ledger 'Service Charge' does not exist! (the ledger Tally/AddOnLedger of orvan.ini "
           "names: send Export Parties to Tally, or name a ledger it has)";
    // Each failure message carries a number before ' / ', followed by the text meant for the user.
    QTest::addRow("no counters")
        << "no counters" << Failed
        << "20604 / The answer from Tally does not say how many records were created, altered "
           "or in error";
    QTest::addRow("not XML") << "not XML" << Failed << "20603 / The answer from Tally is not XML: ";
    QTest::addRow("no answer") << "quiet" << Failed
                               << "20602 / Tally did not answer within 0.3 seconds (127.0.0.1:";
    QTest::addRow("nobody listening")
        << "refused" << Failed << "1 / Could not send to Tally at 127.0.0.1:";
    // Whatever answers on Tally's port is read no further than the limit.
    QTest::addRow("answer too large")
        << "too large" << Failed
        << "20608 / The answer from Tally is larger than 4 MB: it was not read (127.0.0.1:";
    QTest::addRow("answer too large, its length untold")
        << "too large, no length" << Failed
        << "20608 / The answer from Tally is larger than 4 MB: it was not read (127.0.0.1:";
}

void TestTallyExport::postingOneBill()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(QString, message);
    ExportFixture fixture;
    FakeTallyServer tally;
    // A short limit only where no answer comes: a loaded machine may answer slowly.
    TallyServer server{tally.address(), answer == "quiet" ? 300 : 10000};
    // answer picks how the fake server replies, and 'created', its default, needs no setup. 'too
    // large' sends one byte over MaxAnswerBytes with its length. 'too large, no length' sends the
    // ten bytes of '<RESPONSE>' plus MaxAnswerBytes spaces with no length, so the limit can only
    // be found while reading. 'refused' points the server at a closed address.
    if (answer == "altered")
        tally.answerWith(FakeTallyServer::counters(0, 1));
    else if (answer == "line error")
        tally.answerWith(
            FakeTallyServer::lineError("Voucher totals do not match! Dr: 105.00 Dr Cr: 100.00 Cr"));
    else if (answer == "no add-on ledger")
        tally.answerWith(FakeTallyServer::lineError("Ledger 'Service Charge' does not exist!"));
    else if (answer == "no counters")
        tally.answerWith("<RESPONSE>TallyPrime Server is Running</RESPONSE>");
    else if (answer == "not XML")
        tally.answerWith("Server busy, try again");
    else if (answer == "quiet")
        tally.stayQuiet();
    else if (answer == "too large")
        tally.answerWith(QByteArray(TallyPoster::MaxAnswerBytes + 1, ' '));
    else if (answer == "too large, no length")
        tally.answerWithoutLength("<RESPONSE>" + QByteArray(TallyPoster::MaxAnswerBytes, ' '));
    else if (answer == "refused")
        server.address = FakeTallyServer::closedAddress();

    // PostBillToTally sends the bill, and when the answer accepts it, it sets posted to 1 in the
    // company database.
    const TallyPost post = TallyExport(fixture.db, server).PostBillToTally(101);
    QCOMPARE(int(post.result), result);
    QVERIFY2(post.message.startsWith(message), qPrintable(post.message));
    const QStringList posted = fixture.rows("SELECT posted FROM bill WHERE billno = 101");
    // An unaccepted post leaves posted as it was, read back here as an empty field, whatever kind
    // of failure it was.
    QCOMPARE(posted, QStringList{post.accepted() ? "1" : ""});

    // The connection itself was refused, so no request reached the fake server and there is
    // nothing to check.
    if (answer == "refused")
        return;
    QCOMPARE(tally.requests.size(), 1);
    const FakeTallyServer::Request request = tally.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/"));
    QCOMPARE(request.contentType, QByteArray("text/xml"));
    // The message written to salesFile must be exactly what was posted.
    QFile sales(TallyExport::salesFile());
    QVERIFY(sales.open(QIODevice::ReadOnly));
    // The company's sales, for its owner only.
    QCOMPARE(sales.permissions() & QFileDevice::Permissions(0x7077),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(request.body, sales.readAll());
    // The party owes the whole bill, add-on included: 100 + 5 + 3.
    QVERIFY(request.body.contains("<AMOUNT>-108</AMOUNT>"));
    QVERIFY(request.body.contains("<LEDGERNAME>Service Charge</LEDGERNAME>"));
}

void TestTallyExport::postingTwiceAltersTheVoucher()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    // Once accepted, 104 drops out of the unposted list.
    QVERIFY(TallyExport(fixture.db, {tally.address(), 10000}).PostBillToTally(104).accepted());
    QVERIFY(!billNumbers(TallyExport(fixture.db).listBills(lateJanuary(), false)).contains("104"));
    // Sent again on purpose (listed with the posted ones), by another run: Tally alters the
    // voucher it holds, and the mark stays.
    TallyExport again(fixture.db, {tally.address(), 10000});
    QCOMPARE(again.PostBillToTally(104).message,
             QStringLiteral("0 Records Created 1 / Records Altered "));
    QCOMPARE(tally.requests.size(), 2);
    QCOMPARE(tally.vouchers.size(), 1);
    // The id is built from a part of eight hex digits and the bill number. The next case shows
    // that this part differs from one data file to another.
    QVERIFY2(QRegularExpression("^Orvan-[0-9a-f]{8}-104$").match(tally.vouchers.first()).hasMatch(),
             qPrintable(tally.vouchers.first()));
    QCOMPARE(fixture.rows("SELECT posted FROM bill WHERE billno = 104"), QStringList{"1"});
    // Refused the second time: still posted from the first.
    tally.answerWith(FakeTallyServer::lineError("Voucher totals do not match!"));
    QCOMPARE(again.PostBillToTally(104).message, QStringLiteral("Voucher totals do not match!"));
    QCOMPARE(fixture.rows("SELECT posted FROM bill WHERE billno = 104"), QStringList{"1"});
}

// Two companies' bills of the same number are two vouchers to one Tally.
void TestTallyExport::eachDataFileHasItsOwnVouchers()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    const TallyServer server{tally.address(), 10000};
    QVERIFY(TallyExport(fixture.db, server).PostBillToTally(104).accepted());
    // The second data file holds a bill with the same number, 104, dated the 29th.
    QSqlDatabase other = DataFile::openExisting(fixture.createDataFile("other.db"));
    Sql::execScript(other,
                    "INSERT INTO bill (billno, bdate, customer, amount) "
                    "VALUES (104, '2014-01-29', 0, 80)");
    // This post is created, not altered: the id's middle part differs between the two files, so
    // the server sees a new voucher.
    QCOMPARE(TallyExport(other, server).PostBillToTally(104).message,
             QStringLiteral("1 Records Created 0 / Records Altered "));
    DataFile::close(other);
    QCOMPARE(tally.vouchers.size(), 2);
    QVERIFY(tally.vouchers.at(0).endsWith("-104"));
    QVERIFY(tally.vouchers.at(1).endsWith("-104"));
}

void TestTallyExport::aBillThatIsGoneIsNotSent()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    // Bill 4711 does not exist in the fixture.
    const TallyPost post = TallyExport(fixture.db, {tally.address(), 10000}).PostBillToTally(4711);
    QCOMPARE(int(post.result), Failed);
    QCOMPARE(post.message,
             QStringLiteral("20605 / Bill 4711 was not found with its customer; nothing was sent "
                            "to Tally"));
    // The lookup fails before any connection is made, so the server sees no request.
    QVERIFY(tally.requests.isEmpty());
}

void TestTallyExport::partiesAreWrittenAndSent()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    // The fake server is told to report four records created, one for each named customer.
    tally.answerWith(FakeTallyServer::counters(4, 0));
    TallyExport tallyExport(fixture.db, {tally.address(), 10000});
    const TallyPost post = tallyExport.postParties();
    QCOMPARE(post.message, QStringLiteral("4 Records Created 0 / Records Altered "));
    // postParties writes Party.xml into the fixture's folder, where readFile reads it.
    const QByteArray file = fixture.readFile("Party.xml");
    // Every customer with a name, by name; the blank one is left out.
    QCOMPARE(file, TallyMessages::parties({"Café Ünal", "Cash", "O'Brien <Ltd>", "Sharma & Sons"}));
    QCOMPARE(tally.requests.size(), 1);
    // The body sent must be exactly the file that was written.
    QCOMPARE(tally.requests.first().body, file);
}

void TestTallyExport::settingsNameTheServer()
{
    TestFolder folder;
    TallyServer server = TallyServer::fromSettings();
    QCOMPARE(server.url(), QUrl("http://127.0.0.1:9000/"));
    QCOMPARE(server.timeLimitMs, 15000);
    // A bare host keeps the default scheme and port. TimeLimit is given in seconds, so 40 becomes
    // 40000 ms.
    WriteIniValue(TallyKeys::Server, "tally.local");
    WriteIniValue(TallyKeys::TimeLimit, "40");
    server = TallyServer::fromSettings();
    QCOMPARE(server.url(), QUrl("http://tally.local:9000/"));
    QCOMPARE(server.timeLimitMs, 40000);
    // A full URL keeps its own scheme and port, and the path '/' is added.
    WriteIniValue(TallyKeys::Server, "http://localhost:9002");
    QCOMPARE(TallyServer::fromSettings().url(), QUrl("http://localhost:9002/"));
}

void TestTallyExport::postingEveryBillOfAPeriod()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    TallyExport tallyExport(fixture.db, {tally.address(), 10000});
    QStringList progress;
    const QList<BillPost> posts
        = tallyExport.postBills(lateJanuary(), false, [&](const BillPost &done, int at, int count) {
              progress << QStringLiteral("%1 %2/%3").arg(done.billNo).arg(at).arg(count);
          });
    QCOMPARE(progress, (QStringList{"101 1/4", "102 2/4", "106 3/4", "104 4/4"}));
    for (const BillPost &post : posts)
        QVERIFY(post.post.accepted());
    // Every bill was accepted, so none is left unposted.
    QVERIFY(tallyExport.listBills(lateJanuary(), false).isEmpty());
    QCOMPARE(tally.requests.size(), 4);
}

// A Tally that takes the connection and never answers costs one time limit, not one per bill.
void TestTallyExport::aSilentTallyIsSentNothingMore()
{
    ExportFixture fixture;
    FakeTallyServer tally;
    tally.stayQuiet();
    // The short 300 ms limit keeps the single wait brief.
    TallyExport tallyExport(fixture.db, {tally.address(), 300});
    const QList<BillPost> posts = tallyExport.postBills(lateJanuary(), false);
    // Only the first bill was sent. The other three are reported as not sent, without any
    // connection.
    QCOMPARE(tally.requests.size(), 1);
    QCOMPARE(posts.size(), 4);
    QVERIFY2(posts.first().post.message.startsWith("20602 / Tally did not answer within 0.3 "),
             qPrintable(posts.first().post.message));
    for (const BillPost &post : posts.mid(1))
        QCOMPARE(post.post.message,
                 "20607 / Not sent: Tally did not answer within 0.3 seconds (" + tally.address()
                     + ") a moment ago, so nothing more is sent to it in this run");
    // postParties is refused in the same way, and no new request is made.
    QVERIFY(!tallyExport.postParties().accepted());
    QCOMPARE(tally.requests.size(), 1);
    // The one posted bill is 103, which was posted before the run, so none of the four was marked.
    QCOMPARE(fixture.rows("SELECT count(*) FROM bill WHERE posted = 1"), QStringList{"1"});
}

// Typed or pasted into the customer master, it once made every message of the run unreadable.
void TestTallyExport::aControlCharacterInANameStopsNothing()
{
    ExportFixture fixture;
    // The bound value puts a control character before the space in customer 5's name. The
    // character becomes a space, which leaves two spaces in a row.
    Sql::exec(fixture.db, "UPDATE customer SET cuname = ? WHERE cucode = 5", {"Sharma\x02 Sons"});
    FakeTallyServer tally;
    TallyExport tallyExport(fixture.db, {tally.address(), 10000});
    // The parties go first, so requests.first() is the party message.
    QVERIFY(tallyExport.postParties().accepted());
    for (const BillPost &post : tallyExport.postBills(lateJanuary(), false))
        QVERIFY2(post.post.accepted(), qPrintable(post.post.message));
    // requests.at(1) is the first bill, 101, whose party is the renamed customer.
    QVERIFY(tally.requests.first().body.contains("<NAME>Sharma  Sons</NAME>"));
    QVERIFY(tally.requests.at(1).body.contains("<PARTYLEDGERNAME>Sharma  Sons</PARTYLEDGERNAME>"));
}

QTEST_GUILESS_MAIN(TestTallyExport)
#include "tst_tallyexport.moc"

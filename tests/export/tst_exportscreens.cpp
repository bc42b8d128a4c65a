/*
 * GUI tests of the Tally and Ledgra export screens. Opened<Screen> builds a fixture, a fake Tally
 * server and the screen on the fixture's database, writes the server address and time limit to
 * orvan.ini, and shows the screen. Tests drive it with ScreenDriver scripts and with mouse and key
 * events. They then check the grid, the messages taken from ScreenDriver and Dialogs, the requests
 * the fake received, and database rows. init fixes the clock at 30/01/2014 21:00 so the date
 * fields open on that day, and cleanup clears it.
 */
#include "Clock.h"
#include "Dialogs.h"
#include "ExportFixture.h"
#include "FakeTallyServer.h"
#include "LedgraExportScreen.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "TallyBillsModel.h"
#include "TallyExport.h"
#include "TallyExportScreen.h"
#include "TallyKeys.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A screen shown on its own, with the Tally server of the test named in orvan.ini.
template<typename Screen>
struct Opened
{
    ExportFixture fixture;
    FakeTallyServer tally;
    // Members are built in declaration order, so the fixture and fake exist before the screen
    // takes fixture.db.
    Screen screen{fixture.db};

    Opened()
    {
        // Written before the screen is shown, so every export from it uses the fake server and a
        // 10 second limit.
        WriteIniValue(TallyKeys::Server, tally.address());
        WriteIniValue(TallyKeys::TimeLimit, "10");
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }
    // The template keyword is needed because screen's type depends on the template parameter
    // Screen.
    QTableView *grid() const { return screen.template findChild<QTableView *>("grdBills"); }
    // Column 0 of each row holds the bill number, in the order the grid shows.
    QStringList billNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            numbers << grid()->model()->index(row, 0).data().toString();
        return numbers;
    }
    void listLateJanuary(bool withPosted = false)
    {
        screen.template findChild<QCheckBox *>("chkWithPosted")->setChecked(withPosted);
        // The script types the two dates into fields 4 and 5 and clicks the button that lists the
        // bills.
        ScreenDriver::run(&screen, "type:4:28/01/2014 type:5:31/01/2014 click:cmdUpdateBills");
    }
    // Clicks once and then double-clicks the centre of the row's column 1 cell.
    void doubleClick(int row) const
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

class TestExportScreens : public QObject
{
    Q_OBJECT
private slots:
    // The fixed clock sets today to 30/01/2014 for the default dates; cleanup restores real time
    // for the next test.
    void init() { Clock::setFixed(QDateTime(QDate(2014, 1, 30), QTime(21, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void tallyScreenOpens();
    void listingBills();
    void aPeriodWithoutBillsKeepsTheGrid();
    void postingABill_data();
    void postingABill();
    void enterPostsTheChosenBill();
    void aBillPostedMeanwhileIsNotSentAgain();
    void aSilentTallyIsSentNothingMoreUntilTheBillsAreListedAgain();
    void exportingParties_data();
    void exportingParties();
    void datesMustBeDates();
    void ledgraExport();
};

void TestExportScreens::tallyScreenOpens()
{
    Opened<TallyExportScreen> open;
    QCOMPARE(open.screen.windowTitle(), QStringLiteral("Export for Tally"));
    QCOMPARE(open.screen.findChild<QLineEdit *>("txtFields(4)")->text(),
             QStringLiteral("30/01/2014"));
    QCOMPARE(open.screen.findChild<QLineEdit *>("txtFields(5)")->text(),
             QStringLiteral("30/01/2014"));
    // Focus starts on the from-date field.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(4)"));
    QStringList headers;
    QList<int> widths;
    for (int column = 0; column < TallyBillsModel::ColumnCount; ++column) {
        headers << open.grid()->model()->headerData(column, Qt::Horizontal).toString();
        widths << open.grid()->columnWidth(column);
    }
    QCOMPARE(headers,
             (QStringList{"Bill No.",
                          "Date",
                          "Customer Name",
                          "Bill Amount",
                          "Tax Amt.",
                          "Discount",
                          "Total"}));
    QCOMPARE(widths, (QList<int>{95, 95, 170, 85, 80, 80, 90}));
    // Escape closes the screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!open.screen.isVisible());
}

// Bill 102's total is 200.00 + 10.00 tax − 20.00 discount = 190.00. Unposted rows have no
// background.
void TestExportScreens::listingBills()
{
    Opened<TallyExportScreen> open;
    open.listLateJanuary();
    QCOMPARE(open.billNumbers(), (QStringList{"101", "102", "106", "104"}));
    const QAbstractItemModel *model = open.grid()->model();
    QStringList row;
    for (int column = 0; column < TallyBillsModel::ColumnCount; ++column)
        row << model->index(1, column).data().toString();
    QCOMPARE(
        row,
        (QStringList{"102", "28/01/2014", "O'Brien <Ltd>", "200.00", "10.00", "20.00", "190.00"}));
    QCOMPARE(model->index(1, TallyBillsModel::TotalColumn).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!model->index(1, 0).data(Qt::BackgroundRole).isValid());

    // With posted bills, 103 is inserted in date order at row 3, and only its number cell is white
    // on red.
    open.listLateJanuary(true);
    QCOMPARE(open.billNumbers(), (QStringList{"101", "102", "106", "103", "104"}));
    const QModelIndex posted = model->index(3, 0);
    QCOMPARE(posted.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(posted.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model->index(3, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(ScreenDriver::takeMessages().isEmpty());
}

void TestExportScreens::aPeriodWithoutBillsKeepsTheGrid()
{
    Opened<TallyExportScreen> open;
    open.listLateJanuary();
    // March has no bills, so the message is shown and the January list stays in the grid.
    ScreenDriver::run(&open.screen, "type:4:01/03/2014 type:5:31/03/2014 click:cmdUpdateBills");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"No records found..."});
    QCOMPARE(open.billNumbers(), (QStringList{"101", "102", "106", "104"}));
}

// yes is the answer to the confirmation, answer is what Tally replies, messages are the texts
// shown after the question, and left is the bill list afterwards.
void TestExportScreens::postingABill_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addRow("taken") << true << FakeTallyServer::counters(1, 0)
                           << QStringList{"1 Records Created 0 / Records Altered "}
                           << QStringList{"101", "106", "104"};
    QTest::addRow("refused") << true
                             << FakeTallyServer::lineError("Ledger 'Discount' does not exist!")
                             << QStringList{"Ledger 'Discount' does not exist!"}
                             << QStringList{"101", "102", "106", "104"};
    QTest::addRow("not asked for") << false << FakeTallyServer::counters(1, 0) << QStringList{}
                                   << QStringList{"101", "102", "106", "104"};
}

void TestExportScreens::postingABill()
{
    QFETCH(bool, yes);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    Opened<TallyExportScreen> open;
    open.tally.answerWith(answer);
    open.listLateJanuary();
    // Discards dialog calls made while listing, so the first call taken next is the confirmation.
    Dialogs::takeCalls();
    Dialogs::queueAnswer(yes);
    open.doubleClick(1);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.first().kind, Dialogs::Kind::Question);
    QCOMPARE(calls.first().text, QStringLiteral("Post this Bill in Tally "));
    QStringList shown;
    for (const Dialogs::Call &call : calls.mid(1))
        shown << call.text;
    QCOMPARE(shown, messages);
    QCOMPARE(open.billNumbers(), left);
    QCOMPARE(open.tally.requests.size(), yes ? 1 : 0);
    // Only the "taken" row leaves three bills, so the list length tells whether bill 102 should be
    // marked posted.
    const bool taken = left.size() == 3;
    QCOMPARE(open.fixture.rows("SELECT DISTINCT posted FROM bill WHERE billno = 102"),
             QStringList{taken ? "1" : "0"});
}

// Another counter sent the bill after this screen listed it: not sent twice, and off the list.
void TestExportScreens::aBillPostedMeanwhileIsNotSentAgain()
{
    Opened<TallyExportScreen> open;
    open.listLateJanuary();
    // Posts bill 102 directly through TallyExport, bypassing the screen, which still lists it.
    QVERIFY(
        TallyExport(open.fixture.db, {open.tally.address(), 10000}).PostBillToTally(102).accepted());
    // Drops messages left from listing.
    ScreenDriver::takeMessages();
    Dialogs::queueAnswer(true);
    open.doubleClick(1);
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList{"20610 / Bill 102 was posted to Tally by another export since it was "
                         "listed: it was not sent again"});
    // The only request is the direct post; the screen sent nothing.
    QCOMPARE(open.tally.requests.size(), 1);
    QCOMPARE(open.billNumbers(), (QStringList{"101", "106", "104"}));
}

void TestExportScreens::enterPostsTheChosenBill()
{
    Opened<TallyExportScreen> open;
    open.listLateJanuary();
    // After listing, focus moves to the grid.
    QCOMPARE(QApplication::focusWidget(), open.grid());
    QTest::keyClick(open.grid(), Qt::Key_Down);
    // Two Down keys move from row 0 to row 2, bill 106.
    QTest::keyClick(open.grid(), Qt::Key_Down);
    // The script answers yes to the confirmation and presses Return on the current row.
    ScreenDriver::run(&open.screen, "yes key:Return");
    QCOMPARE(open.billNumbers(), (QStringList{"101", "102", "104"}));
    QCOMPARE(open.fixture.rows("SELECT posted FROM bill WHERE billno = 106"), QStringList{"1"});
}

// After one timeout, the party export and later posts are refused without reaching Tally until the
// bills are listed again.
void TestExportScreens::aSilentTallyIsSentNothingMoreUntilTheBillsAreListedAgain()
{
    Opened<TallyExportScreen> open;
    WriteIniValue(TallyKeys::TimeLimit, "1");
    open.tally.stayQuiet();
    open.listLateJanuary();
    // Each post answers yes and double-clicks the row, then returns the messages shown.
    const auto post = [&](int row) {
        Dialogs::takeCalls();
        Dialogs::queueAnswer(true);
        open.doubleClick(row);
        return ScreenDriver::takeMessages();
    };
    const QString where = " (" + open.tally.address() + ")";
    QCOMPARE(post(0), QStringList{"20602 / Tally did not answer within 1 seconds" + where});
    // Exporting the parties is part of the same run.
    Dialogs::queueAnswer(true);
    ScreenDriver::run(&open.screen, "click:cmdUpdateParty");
    const QString notSent = "20607 / Not sent: Tally did not answer within 1 seconds" + where
                            + " a moment ago, so nothing more is sent to it in this run";
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{notSent});
    QCOMPARE(post(1), QStringList{notSent});
    // Only the first post reached the server.
    QCOMPARE(open.tally.requests.size(), 1);
    // Listing the bills starts a new run.
    open.tally.answerAsTally();
    open.listLateJanuary();
    // Row 1 is still bill 102, and now it is taken.
    QCOMPARE(post(1), QStringList{"1 Records Created 0 / Records Altered "});
    QCOMPARE(open.billNumbers(), (QStringList{"101", "106", "104"}));
    QCOMPARE(open.tally.requests.size(), 2);
}

void TestExportScreens::exportingParties_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addRow("written and sent") << true;
    QTest::addRow("written only") << false;
}

// The party file is always written; yes then sends it to Tally as one request and shows Tally's
// counters.
void TestExportScreens::exportingParties()
{
    QFETCH(bool, yes);
    Opened<TallyExportScreen> open;
    open.tally.answerWith(FakeTallyServer::counters(4, 0));
    Dialogs::queueAnswer(yes);
    ScreenDriver::run(&open.screen, "click:cmdUpdateParty");
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.first().text,
             "Update sucessfull in file " + TallyExport::partyFile() + " Post Directly to Tally ? ");
    QCOMPARE(calls.size(), yes ? 2 : 1);
    if (yes)
        QCOMPARE(calls.last().text, QStringLiteral("4 Records Created 0 / Records Altered "));
    QCOMPARE(open.tally.requests.size(), yes ? 1 : 0);
    // Checks that the apostrophe and angle brackets in the party name are escaped in the XML.
    QVERIFY(open.fixture.readFile("Party.xml").contains("<NAME>O&apos;Brien &lt;Ltd&gt;</NAME>"));
}

void TestExportScreens::datesMustBeDates()
{
    Opened<TallyExportScreen> open;
    // Month 13 is not a date.
    ScreenDriver::run(&open.screen, "type:4:28/01/2014 type:5:31/13/2014 click:cmdUpdateBills");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Please enter the date as dd/mm/yyyy."});
    // Focus goes back to the to-date field that held the bad date, and the grid stays empty.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(5)"));
    QCOMPARE(open.grid()->model()->rowCount(), 0);
}

void TestExportScreens::ledgraExport()
{
    Opened<LedgraExportScreen> open;
    QCOMPARE(open.screen.windowTitle(), QStringLiteral("Export to Ledgra"));
    // Field 4 and field 5 hold the period; cmdUpdateFinal runs the Ledgra export.
    ScreenDriver::run(&open.screen, "type:4:28/01/2014 type:5:31/01/2014 click:cmdUpdateFinal");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Update sucessfull"});
    QCOMPARE(open.fixture.ledgraRows("SELECT lastno FROM entype WHERE code = 'S'"),
             QStringList{"42"});
    // A failure of the database shows its number and description.
    open.fixture.ledgraExec("DROP TABLE trans1");
    ScreenDriver::run(&open.screen, "click:cmdUpdateFinal");
    // The message is the error number followed by the database's own text.
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"1  no such table: trans1"});
    ScreenDriver::run(&open.screen, "key:Escape");
    QVERIFY(!open.screen.isVisible());
}

QTEST_MAIN(TestExportScreens)
#include "tst_exportscreens.moc"

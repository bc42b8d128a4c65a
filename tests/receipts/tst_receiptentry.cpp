#include "AppState.h"
#include "ChildWindow.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "MainWindow.h"
#include "ReceiptEntryScreen.h"
#include "ReceiptLinesModel.h"
#include "ReceiptScreenFixture.h"
#include "ScreenDriver.h"
#include "ScreenRegistry.h"
#include "Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList listEntries(const QComboBox *list)
{
    QStringList entries;
    for (int index = 0; index < list->count(); ++index)
        entries << list->itemText(index);
    return entries;
}

QStringList gridBills(const ReceiptScreenFixture &fixture)
{
    QStringList bills;
    for (const ReceiptLine &line : fixture.screen->lines()->lines())
        bills << QString::number(line.billNo);
    return bills;
}

QStringList questionsAsked(const QList<Dialogs::Call> &calls)
{
    QStringList texts;
    for (const Dialogs::Call &call : calls) {
        if (call.kind == Dialogs::Kind::Question)
            texts << call.text;
    }
    return texts;
}

QPushButton *button(const ReceiptScreenFixture &fixture, const char *name)
{
    return fixture.screen->findChild<QPushButton *>(QLatin1String(name));
}

// Leaves the reference box with the code typed in, as the cashier opens a receipt.
void openByReference(const ReceiptScreenFixture &fixture, const QString &code)
{
    fixture.typeInto("txtFields(0)", code);
    fixture.key(Qt::Key_Tab);
}

} // namespace

// Receipt Entries on the real widgets, driven as the cashier drives them.
class TestReceiptEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void opensOnTheNextCodeAndNow();
    void partyListsItsPendingBills();
    void receiptFromTheKeyboard();
    void saveButtonFollowsTotalAndAmount();
    void lineAboveTheDueAmountRefused();
    void removingLines_data();
    void removingLines();
    void storedReceiptAsksFirst_data();
    void storedReceiptAsksFirst();
    void openingByReference();
    void passingThroughTheReferenceKeepsTheLines();
    void badInputKeepsTheScreen_data();
    void badInputKeepsTheScreen();
    void boxesCheckedAsTheyAreLeft_data();
    void boxesCheckedAsTheyAreLeft();
    void deletingTheReceipt();
    void drillDownOpensTheReceipt();
    void gridKeepsItsKeys();
    void calculatorKeyWithoutCalculator();
    void inTheMainWindow();
};

void TestReceiptEntry::opensOnTheNextCodeAndNow()
{
    ReceiptScreenFixture fixture;
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("1"));
    QCOMPARE(fixture.text("txtFields(6)"), QStringLiteral("05/03/2024"));
    QCOMPARE(fixture.text("txtFields(5)"), QStringLiteral("19.45"));
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("0.00"));
    QVERIFY(!button(fixture, "cmdUpdateOnly")->isEnabled());
    QCOMPARE(listEntries(fixture.list("cmbCust")),
             QStringList({"Bank", "Cash", "O'Brien & Sons", "Sharma Traders"}));
    QCOMPARE(fixture.list("cmbDebtor")->currentIndex(), -1);

    fixture.storeReceipt(4, {{101, "150"}});
    fixture.reopenScreen();
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("5"));
}

void TestReceiptEntry::partyListsItsPendingBills()
{
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{105, "75"}});
    fixture.reopenScreen();
    ScreenDriver::run(fixture.screen, "pick:cmbDebtor:O'Brien_&_Sons");
    QCOMPARE(listEntries(fixture.list("cmbBillNo")), QStringList({"103"}));
    // A bill of another party shows nothing and cannot be added.
    fixture.typeInto("cmbBillNo", "101");
    QCOMPARE(fixture.text("txtDueAmount"), QString());
    QVERIFY(!button(fixture, "cmdShow")->isEnabled());

    fixture.chooseParties();
    QCOMPARE(listEntries(fixture.list("cmbBillNo")), QStringList({"101", "102"}));
    fixture.typeInto("cmbBillNo", "101");
    QCOMPARE(fixture.text("txtFields(3)"), QStringLiteral("101"));
    QCOMPARE(fixture.text("txtRegNo"), QStringLiteral("101"));
    QCOMPARE(fixture.text("txtRoomNo"), QStringLiteral("T1"));
    QCOMPARE(fixture.text("txtCInDt"), QStringLiteral("01/03/2024"));
    QCOMPARE(fixture.text("txtCinTm"), QStringLiteral("19:45"));
    QCOMPARE(fixture.text("txtCname"), QStringLiteral("Sharma Traders"));
    QCOMPARE(fixture.text("txtDueAmount"), QStringLiteral("150.00"));
    QVERIFY(button(fixture, "cmdShow")->isEnabled());

    fixture.typeInto("cmbBillNo", "0");
    QCOMPARE(fixture.text("txtCname"), QString());
    QVERIFY(!button(fixture, "cmdShow")->isEnabled());
    ScreenDriver::run(fixture.screen, "pick:cmbDebtor:Cash");
    QCOMPARE(listEntries(fixture.list("cmbBillNo")), QStringList());
}

void TestReceiptEntry::receiptFromTheKeyboard()
{
    ReceiptScreenFixture fixture;
    fixture.chooseParties();
    fixture.typeInto("txtFields(1)", "250");
    fixture.typeInto("cmbBillNo", "101");
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.focused(), fixture.box("txtDueAmount"));
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.focused(), button(fixture, "cmdShow"));
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.focused(), fixture.list("cmbBillNo"));

    QTest::keyClicks(fixture.focused(), "102");
    fixture.key(Qt::Key_Return);
    QTest::keyClicks(fixture.focused(), "100"); // a part payment
    fixture.key(Qt::Key_Return);
    fixture.key(Qt::Key_Return);
    QCOMPARE(gridBills(fixture), QStringList({"101", "102"}));
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("250.00"));

    // Bill number 0 ends the lines and goes to Save.
    QTest::keyClicks(fixture.focused(), "0");
    fixture.key(Qt::Key_Return);
    QTRY_COMPARE(fixture.focused(), button(fixture, "cmdUpdateOnly"));
    fixture.key(Qt::Key_Return);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList({"Bill Update Successfull .."}));
    QCOMPARE(fixture.focused(), button(fixture, "cmdPrint"));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt WHERE rcode = 1 AND amount = 250 "
                           "AND rcptdt = '2024-03-05' AND rcpttm = '19:45:00'"),
             1);
    QCOMPARE(fixture.due(101), 0.0);
    QCOMPARE(fixture.due(102), 100.0);
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("0.00"));
}

void TestReceiptEntry::saveButtonFollowsTotalAndAmount()
{
    ReceiptScreenFixture fixture;
    QPushButton *save = button(fixture, "cmdUpdateOnly");
    fixture.chooseParties();
    fixture.addBill(101, "100");
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("100.00"));
    QVERIFY(!save->isEnabled());
    fixture.typeInto("txtFields(1)", "100");
    QVERIFY(save->isEnabled());
    fixture.addBill(105, "0.5");
    QVERIFY(!save->isEnabled());
    fixture.typeInto("txtFields(1)", "100.50");
    QVERIFY(save->isEnabled());
}

void TestReceiptEntry::lineAboveTheDueAmountRefused()
{
    ReceiptScreenFixture fixture;
    fixture.chooseParties();
    fixture.addBill(101);
    fixture.addBill(101, "10");
    fixture.addBill(102, "200.01");
    fixture.addBill(102, "150.125");
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList({"Bill No. 101 has 0.00 due after the lines already entered for it; "
                          "10.00 is more than that.",
                          "Bill No. 102 has 200.00 due; 200.01 is more than that.",
                          "Please enter the amount for Bill No. 102 with at most two decimals: "
                          "150.125 has more."}));
    QCOMPARE(gridBills(fixture), QStringList({"101"}));
    QCOMPARE(fixture.focused(), fixture.box("txtDueAmount"));
}

void TestReceiptEntry::removingLines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("a line not yet stored")
        << 2 << int(Qt::Key_Delete) << true << QStringList{"101", "102"} << 2 << QStringList();
    QTest::addRow("a stored line, with D")
        << 0 << int(Qt::Key_D) << true << QStringList{"102", "105"} << 1
        << QStringList{"Record Successfully Deleted ..."};
    QTest::addRow("answered No") << 0 << int(Qt::Key_Delete) << false
                                 << QStringList{"101", "102", "105"} << 2 << QStringList();
}

void TestReceiptEntry::removingLines()
{
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(int, stored);
    QFETCH(QStringList, messages);
    ReceiptScreenFixture fixture;
    auto *grid = fixture.screen->findChild<QTableView *>("DataGrid1");
    grid->setFocus(Qt::TabFocusReason);
    fixture.key(Qt::Key_Delete);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList({"Cannot Select row to delete ..."}));

    fixture.storeReceipt(1, {{101, "100"}, {102, "50"}});
    openByReference(fixture, "1");
    fixture.addBill(105, "25");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(row, ReceiptLinesModel::BillNoColumn));
    Dialogs::queueAnswer(yes);
    fixture.key(key);
    QCOMPARE(ScreenDriver::takeMessages(), messages);
    QCOMPARE(gridBills(fixture), left);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), stored);
    QCOMPARE(fixture.focused(), grid);
    Money total;
    for (const ReceiptLine &line : fixture.screen->lines()->lines())
        total += line.amount;
    QCOMPARE(fixture.text("txtTotal"), total.format(2));
}

void TestReceiptEntry::storedReceiptAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addRow("No changes nothing") << false;
    QTest::addRow("Yes adds only the new lines") << true;
}

void TestReceiptEntry::storedReceiptAsksFirst()
{
    QFETCH(bool, yes);
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}});
    openByReference(fixture, "1");
    fixture.addBill(105);
    fixture.typeInto("txtFields(1)", "175");
    fixture.typeInto("txtFields(2)", "second cheque");
    Dialogs::takeCalls();
    Dialogs::queueAnswer(yes);
    ScreenDriver::run(fixture.screen, "click:cmdUpdateOnly");
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(questionsAsked(calls), QStringList({"Bill already exists.. Update Upper Details ? "}));
    if (!yes) {
        QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 1);
        QCOMPARE(fixture.count("SELECT amount FROM rcpt"), 100);
        QCOMPARE(gridBills(fixture), QStringList({"101", "105"}));
        return;
    }
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt"), 1);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcode = 1"), 2);
    QCOMPARE(fixture.count("SELECT amount FROM rcpt"), 175);
    QCOMPARE(fixture.count("SELECT regno FROM rcpt"), 105);
    QCOMPARE(Sql::scalar(fixture.db, "SELECT remark FROM rcpt").toString(),
             QStringLiteral("second cheque"));
    QCOMPARE(gridBills(fixture), QStringList());
    // The box shows the next free code; the next receipt starts when the cashier leaves it.
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("2"));
    fixture.key(Qt::Key_Tab);
    QCOMPARE(fixture.text("txtFields(2)"), QString());
}

void TestReceiptEntry::openingByReference()
{
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(3, {{101, "100"}, {102, "50"}});
    openByReference(fixture, "3");
    QCOMPARE(fixture.text("txtFields(6)"), QStringLiteral("04/03/2024"));
    QCOMPARE(fixture.text("txtFields(5)"), QStringLiteral("18.30"));
    QCOMPARE(fixture.text("cmbCust"), QStringLiteral("Bank"));
    QCOMPARE(fixture.text("cmbDebtor"), QStringLiteral("Sharma Traders"));
    QCOMPARE(fixture.text("txtFields(1)"), QStringLiteral("150.00"));
    QCOMPARE(fixture.text("txtFields(2)"), QStringLiteral("cheque 4711"));
    QCOMPARE(gridBills(fixture), QStringList({"101", "102"}));
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("150.00"));
    QCOMPARE(listEntries(fixture.list("cmbBillNo")), QStringList({"101", "102", "105"}));

    // A code with no receipt starts a new one today; amount and parties stay for it.
    openByReference(fixture, "9");
    QCOMPARE(fixture.text("txtFields(6)"), QStringLiteral("05/03/2024"));
    QCOMPARE(fixture.text("txtFields(5)"), QStringLiteral("19.45"));
    QCOMPARE(fixture.text("txtFields(2)"), QString());
    QCOMPARE(gridBills(fixture), QStringList());
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("0.00"));
    QCOMPARE(fixture.text("txtFields(1)"), QStringLiteral("150.00"));
    QCOMPARE(fixture.text("cmbDebtor"), QStringLiteral("Sharma Traders"));
}

void TestReceiptEntry::passingThroughTheReferenceKeepsTheLines()
{
    ReceiptScreenFixture fixture;
    fixture.chooseParties();
    fixture.addBill(101);
    fixture.box("txtFields(0)")->setFocus(Qt::BacktabFocusReason);
    fixture.key(Qt::Key_Tab);
    QCOMPARE(gridBills(fixture), QStringList({"101"}));
    // Another code would drop them: the cashier is asked, and No keeps them.
    Dialogs::takeCalls();
    Dialogs::queueAnswer(false);
    openByReference(fixture, "7");
    QCOMPARE(questionsAsked(Dialogs::takeCalls()).size(), 1);
    QCOMPARE(gridBills(fixture), QStringList({"101"}));
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("1"));
}

void TestReceiptEntry::badInputKeepsTheScreen_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // what the message says
    QTest::addColumn<QString>("focus");
    QTest::addRow("reference not a number")
        << "txtFields(0)"
        << "abc"
        << "Please enter the receipt reference as a number above 0."
        << "";
    QTest::addRow("date not a date") << "txtFields(6)"
                                     << "31/02/2024"
                                     << "Please enter the receipt date as dd/mm/yyyy."
                                     << "txtFields(6)";
    QTest::addRow("time not a time") << "txtFields(5)"
                                     << "25.61"
                                     << "Please enter the receipt time as hh.mm"
                                     << "txtFields(5)";
    QTest::addRow("payment mode not chosen") << "cmbCust"
                                             << ""
                                             << "Please choose the Payment Mode from the list."
                                             << "cmbCust";
    QTest::addRow("data file locked") << "locked"
                                      << ""
                                      << "5  database is locked"
                                      << "";
    QTest::addRow("data file failing") << "failing"
                                       << ""
                                       << "  disk I/O error"
                                       << "";
}

void TestReceiptEntry::badInputKeepsTheScreen()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ReceiptScreenFixture fixture;
    fixture.chooseParties();
    fixture.addBill(101, "100");
    fixture.addBill(102, "20");
    fixture.typeInto("txtFields(1)", "120");
    QSqlDatabase other;
    if (box == "locked") {
        other = DataFile::openExisting(fixture.filePath("receipts.db"));
        Sql::exec(other, "BEGIN IMMEDIATE");
    } else if (box == "failing") {
        Sql::exec(fixture.db,
                  "CREATE TRIGGER failing BEFORE INSERT ON rcpt1 WHEN NEW.rcptno = 102 "
                  "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    } else if (box == "cmbCust") {
        fixture.list(box)->setCurrentIndex(-1);
    } else {
        fixture.box(box)->setText(text);
    }
    Dialogs::takeCalls();
    ScreenDriver::run(fixture.screen, "click:cmdUpdateOnly");
    const QStringList messages = ScreenDriver::takeMessages();
    if (other.isValid()) {
        Sql::exec(other, "ROLLBACK");
        DataFile::close(other);
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(message), qPrintable(messages[0]));
    if (box == "locked" || box == "failing")
        QVERIFY(messages[0].contains("Nothing of this receipt was saved"));
    if (!focus.isEmpty())
        QCOMPARE(fixture.focused()->objectName(), focus);
    // Nothing of it is stored, and the screen keeps it for another try.
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt"), 0);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 0);
    QCOMPARE(gridBills(fixture), QStringList({"101", "102"}));
    QCOMPARE(fixture.text("txtFields(1)"), QStringLiteral("120"));
    QCOMPARE(fixture.text("cmbDebtor"), QStringLiteral("Sharma Traders"));
    QVERIFY(button(fixture, "cmdUpdateOnly")->isEnabled());
}

void TestReceiptEntry::boxesCheckedAsTheyAreLeft_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message"); // empty: the box is left without a word
    QTest::addRow("a word in the date, Tab")
        << "txtFields(6)"
        << "Cash" << int(Qt::Key_Tab) << "Please enter the receipt date as dd/mm/yyyy.";
    QTest::addRow("no such day, Enter")
        << "txtFields(6)"
        << "31/02/2024" << int(Qt::Key_Return) << "Please enter the receipt date as dd/mm/yyyy.";
    QTest::addRow("a date, short") << "txtFields(6)"
                                   << "5/3/2024" << int(Qt::Key_Tab) << "";
    QTest::addRow("a word in the time") << "txtFields(5)"
                                        << "late" << int(Qt::Key_Tab)
                                        << "Please enter the receipt time as hh.mm, for example "
                                           "19.45.";
    QTest::addRow("a time") << "txtFields(5)"
                            << "19.45" << int(Qt::Key_Return) << "";
    // Save would stay disabled for a third decimal the lines cannot match.
    QTest::addRow("a received amount of three decimals")
        << "txtFields(1)"
        << "300.125" << int(Qt::Key_Tab)
        << "Please enter the received amount with at most two decimals: 300.125 has more.";
    QTest::addRow("a received amount of two decimals") << "txtFields(1)"
                                                       << "300.12" << int(Qt::Key_Tab) << "";
}

void TestReceiptEntry::boxesCheckedAsTheyAreLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, message);
    ReceiptScreenFixture fixture;
    fixture.typeInto(box, text);
    Dialogs::takeCalls();
    fixture.key(key);
    QApplication::processEvents();
    QCOMPARE(ScreenDriver::takeMessages(), message.isEmpty() ? QStringList() : QStringList(message));
    // Refused, the box keeps the focus with its text selected, ready to be typed over.
    QCOMPARE(fixture.focused() == fixture.box(box), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(fixture.box(box)->selectedText(), text);
}

void TestReceiptEntry::deletingTheReceipt()
{
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}, {102, "50"}});
    fixture.storeReceipt(2, {{105, "75"}});
    openByReference(fixture, "1");
    ScreenDriver::run(fixture.screen, "no click:cmdDelete");
    QCOMPARE(questionsAsked(Dialogs::takeCalls()), QStringList({"Confirm Delete ?"}));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 3);

    ScreenDriver::run(fixture.screen, "yes click:cmdDelete");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList({"Bill Successfully Deleted"}));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt WHERE rcode = 1"), 0);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 1);
    QCOMPARE(fixture.due(101), 150.0);
    QCOMPARE(gridBills(fixture), QStringList());
    QCOMPARE(fixture.text("txtFields(2)"), QStringLiteral("cheque 4711")); // the boxes stay

    // A receipt never saved: nothing to delete, and the cashier is told so.
    openByReference(fixture, "8");
    fixture.addBill(101);
    ScreenDriver::run(fixture.screen, "yes click:cmdDelete");
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList({"Receipt 8 was not saved; its lines are cleared from the screen."}));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 1);
}

void TestReceiptEntry::drillDownOpensTheReceipt()
{
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(2, {{101, "100"}, {105, "75"}});
    DrillDownRequest::instance().code = 2;
    fixture.reopenScreen();
    QCOMPARE(DrillDownRequest::instance().code, 0);
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("2"));
    QVERIFY(!fixture.box("txtFields(0)")->isEnabled());
    QCOMPARE(gridBills(fixture), QStringList({"101", "105"}));
    QCOMPARE(fixture.text("txtTotal"), QStringLiteral("175.00"));
    // Read once: the next screen opens on the next code.
    fixture.reopenScreen();
    QCOMPARE(fixture.text("txtFields(0)"), QStringLiteral("3"));
    QVERIFY(fixture.box("txtFields(0)")->isEnabled());
}

void TestReceiptEntry::gridKeepsItsKeys()
{
    ReceiptScreenFixture fixture;
    fixture.chooseParties();
    fixture.addBill(101);
    auto *grid = fixture.screen->findChild<QTableView *>("DataGrid1");
    grid->setFocus(Qt::TabFocusReason);
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_F10)})
        fixture.key(key);
    QVERIFY(fixture.screen->isVisible());
    QCOMPARE(fixture.focused(), grid);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    // Outside the grid Escape closes the screen.
    fixture.box("txtFields(2)")->setFocus(Qt::TabFocusReason);
    fixture.key(Qt::Key_Escape);
    QVERIFY(!fixture.screen->isVisible());
}

void TestReceiptEntry::calculatorKeyWithoutCalculator()
{
    ReceiptScreenFixture fixture;
    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir nothingHere;
    qputenv("PATH", nothingHere.path().toLocal8Bit());
    fixture.box("txtFields(2)")->setFocus(Qt::TabFocusReason);
    fixture.key(Qt::Key_F10);
    qputenv("PATH", path);
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList({"No calculator program was found on this computer."}));
    QVERIFY(fixture.screen->isVisible());
}

void TestReceiptEntry::inTheMainWindow()
{
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}});
    AppState::instance().UserRights = " 01 02"; // no right to delete
    AppState::instance().ModuleRights = " SU";
    ScreenRegistry::instance().add("frmRcpt1",
                                   {[] {
                                        return new ReceiptEntryScreen(
                                            AppState::instance().DataConnection);
                                    },
                                    true,
                                    true});
    MainWindow window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    QMdiSubWindow *frame = window.workArea()->activeSubWindow();
    QVERIFY(frame);
    auto *screen = qobject_cast<ReceiptEntryScreen *>(ChildWindow::screenIn(frame));
    QVERIFY(screen);
    QCOMPARE(frame->pos(), QPoint(1, 1));
    QVERIFY(!screen->findChild<QPushButton *>("cmdDelete")->isEnabled());

    // Without the right to delete, the grid's delete keys delete nothing either.
    auto *reference = screen->findChild<QLineEdit *>("txtFields(0)");
    reference->setFocus(Qt::TabFocusReason);
    reference->selectAll();
    QTest::keyClicks(reference, "1");
    QTest::keyClick(reference, Qt::Key_Tab);
    auto *grid = screen->findChild<QTableView *>("DataGrid1");
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->model()->index(0, ReceiptLinesModel::BillNoColumn));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList({"You are not allowed to delete."}));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 1);

    // Escape in a box closes the screen and its frame, dropping what is not saved unasked.
    auto *billNo = screen->findChild<QComboBox *>("cmbBillNo");
    billNo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(billNo, "102");
    QTest::mouseClick(screen->findChild<QPushButton *>("cmdShow"), Qt::LeftButton);
    QCOMPARE(screen->lines()->rowCount(), 2);
    reference->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(reference, "7");
    Dialogs::takeCalls();
    QTest::keyClick(reference, Qt::Key_Escape);
    QCOMPARE(questionsAsked(Dialogs::takeCalls()), QStringList());
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.workArea()->subWindowList().isEmpty());
}

QTEST_MAIN(TestReceiptEntry)
#include "tst_receiptentry.moc"

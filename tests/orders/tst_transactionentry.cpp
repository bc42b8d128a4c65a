#include "BillPreparation.h"
#include "BillPrinting.h"
#include "Clock.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "EscPosDecoder.h"
#include "KitchenBar.h"
#include "KitchenSettings.h"
#include "LineGrid.h"
#include "OrderBook.h"
#include "OrderLinesModel.h"
#include "OrderPanel.h"
#include "ReportWindow.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "Sql.h"
#include "TestPrinter.h"
#include "TransactionEntryScreen.h"
#include "TransactionFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

QStringList inputsAsked()
{
    QStringList prompts;
    for (const Dialogs::Call &call : Dialogs::takeCalls()) {
        if (call.kind == Dialogs::Kind::Input)
            prompts << call.text;
    }
    return prompts;
}

QStringList listedTables(TransactionEntryScreen *screen)
{
    QStringList names;
    const QAbstractItemModel *model = screen->tableList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

} // namespace

class TestTransactionEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(19, 45, 10))); }
    void cleanup() { Clock::clearFixed(); }
    void firstLineOpensTheTable();
    void tablesOpenedElsewhereShowUp();
    void laterLinesAndEditsNeverAsk();
    void lineEditorRefusesALineChangedElsewhere();
    void lineEditorFollowsOtherCountersAfterTyping();
    void firstLineAndOpeningAreOneStep_data();
    void firstLineAndOpeningAreOneStep();
    void lineEditorTakesTheQuantityRule_data();
    void lineEditorTakesTheQuantityRule();
    void roomLines_data();
    void roomLines();
    void quantityNumbersOnly();
    void openingShowsTheOrderAndFigures();
    void panelUpdateDropsClearedLines();
    void lineSavedAboveWhileThePanelIsOpen();
    void panelRefusesAnOrderBilledElsewhere();
    void openingStartsFromTheTablesOwnState();
    void roomGuestOnOpening_data();
    void roomGuestOnOpening();
    void tableChange_data();
    void tableChange();
    void keyboardReachesListAndPanel();
    void prepareBillStoresPrintsAndLogs();
    void prepareBillRefusalKeepsThePanel_data();
    void prepareBillRefusalKeepsThePanel();
    void billOnScreenWaitsForThePrintButton();
    void failedPrintSaysTheBillIsStored();
    void closingMidEditLosesOnlyThatEdit();
    void kitchenTicketsFromThePanel();
};

void TestTransactionEntry::firstLineOpensTheTable()
{
    TransactionFixture fixture;
    ScreenDriver::run(fixture.screen,
                      "click:cmdAdd pick:cmbTable:T2 pick:cmbItem:Naan type:9:2 answer: answer:0 "
                      "answer:abc answer:3 click:cmdUpdate");
    QCOMPARE(inputsAsked(), QStringList(4, QStringLiteral("Persons ? ")));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 2 AND item = 2 AND qty = 2"),
             1);
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 2 AND flag = 1"), 3);
    QCOMPARE(Sql::scalar(fixture.db, "SELECT ttime FROM tabmast WHERE tcode = 2").toString(),
             QStringLiteral("07:45 PM"));
    QCOMPARE(listedTables(fixture.screen), QStringList({"T1", "T2"}));
}

void TestTransactionEntry::laterLinesAndEditsNeverAsk()
{
    TransactionFixture fixture;
    // T1 is open already: its new line asks nothing.
    ScreenDriver::run(fixture.screen,
                      "click:cmdAdd pick:cmbTable:T1 pick:cmbItem:Naan click:cmdUpdate");
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 3);
    // A line edited onto a free table never opens it: it would be on no running order, and the
    // table's next guests would be billed for it. Refused, the line stays where it was.
    ScreenDriver::run(fixture.screen, "click:cmdEdit pick:cmbTable:T2 click:cmdUpdate");
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].kind, Dialogs::Kind::Message); // no "Persons ? "
    const QStringList messages{calls[0].text};
    QVERIFY2(messages[0].startsWith("Table T2 has no running order"), qPrintable(messages[0]));
    QVERIFY(fixture.screen->isEditing());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 2"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 2"), 0);
}

// The line editor writes through the order book: a line another counter changed since the editor
// read it is not written over; the cashier is told and the editor keeps what was typed.
void TestTransactionEntry::lineEditorRefusesALineChangedElsewhere()
{
    TransactionFixture fixture;
    QCOMPARE(fixture.screen->findChild<QComboBox *>("cmbItem")->currentText(),
             QStringLiteral("Naan"));
    QSqlDatabase other = DataFile::openExisting(fixture.dataSource);
    Sql::exec(other, "UPDATE bill1 SET qty = 4 WHERE item = 2");
    DataFile::close(other);

    ScreenDriver::run(fixture.screen, "click:cmdEdit type:9:5 click:cmdUpdate");
    const QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains("was changed, billed or removed at another counter"),
             qPrintable(messages[0]));
    QVERIFY(fixture.screen->isEditing());
    QCOMPARE(fixture.screen->field(9)->text(), QStringLiteral("5"));
    QCOMPARE(fixture.count("SELECT qty FROM bill1 WHERE item = 2"), 4);
}

// Lines changed at another counter while a line was being typed are caught up with once the
// cashier is back to browsing: the position shown is the record's place as the lines now stand.
void TestTransactionEntry::lineEditorFollowsOtherCountersAfterTyping()
{
    TransactionFixture fixture;
    auto *status = fixture.screen->findChild<QLabel *>("lblStatus");
    QCOMPARE(status->text(), QStringLiteral("Record: 2"));
    ScreenDriver::run(fixture.screen, "click:cmdAdd");
    QSqlDatabase other = DataFile::openExisting(fixture.dataSource);
    Sql::exec(other, "DELETE FROM bill1 WHERE item = 1");
    DataFile::close(other);
    QTest::qWait(2500); // the change watch's round, while the line is being typed
    ScreenDriver::run(fixture.screen, "click:cmdCancel");
    QTRY_COMPARE(status->text(), QStringLiteral("Record: 1"));
}

void TestTransactionEntry::firstLineAndOpeningAreOneStep_data()
{
    QTest::addColumn<QString>("failure"); // a trigger that refuses one of the two writes
    QTest::addColumn<bool>("cancel");     // Cancel at "Persons ? "
    QTest::addRow("Cancel keeps the line in the editor") << "" << true;
    QTest::addRow("the line cannot be written")
        << "CREATE TRIGGER refuse BEFORE INSERT ON bill1 BEGIN SELECT RAISE(ABORT, 'disk "
           "full'); END"
        << false;
    QTest::addRow("the table cannot be opened")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON tabmast BEGIN SELECT RAISE(ABORT, 'disk "
           "full'); END"
        << false;
}

void TestTransactionEntry::firstLineAndOpeningAreOneStep()
{
    QFETCH(QString, failure);
    QFETCH(bool, cancel);
    TransactionFixture fixture;
    if (!failure.isEmpty())
        Sql::exec(fixture.db, failure);
    ScreenDriver::run(fixture.screen, "click:cmdAdd pick:cmbTable:T2 pick:cmbItem:Naan");
    Dialogs::queueAnswer(cancel ? QVariant(false) : QVariant(QStringLiteral("3")));
    ScreenDriver::run(fixture.screen, "click:cmdUpdate");

    QCOMPARE(inputsAsked(), QStringList("Persons ? ")); // asked before anything is written
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 2"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 2"), 0);
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 2"), 0);
    QCOMPARE(listedTables(fixture.screen), QStringList("T1"));
    // The line waits in the editor to be saved again.
    QVERIFY(fixture.screen->isAdding());
    QCOMPARE(fixture.screen->findChild<QComboBox *>("cmbItem")->currentText(),
             QStringLiteral("Naan"));
}

// The line box takes the quantities the order panel's grid and Bill Correction take, and
// stores the number the rule read.
void TestTransactionEntry::lineEditorTakesTheQuantityRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addRow("a half plate") << "1.5"
                                  << "1.5";
    QTest::addRow("a weight to the gram") << "0.125"
                                          << "0.125";
    QTest::addRow("beyond the range") << "922337203685477"
                                      << "";
    QTest::addRow("a fourth decimal") << "1.2345"
                                      << "";
    QTest::addRow("a letter after the number") << "2x"
                                               << "";
}

void TestTransactionEntry::lineEditorTakesTheQuantityRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TransactionFixture fixture;
    ScreenDriver::run(fixture.screen,
                      "click:cmdAdd pick:cmbTable:T1 pick:cmbItem:Naan type:9:" + typed
                          + " click:cmdUpdate");
    const QStringList messages = ScreenDriver::takeMessages();
    if (stored.isEmpty()) {
        QVERIFY(messages.contains("Qty must be a number from 0.001 to 99999, with at most 3 "
                                  "decimals."));
        QVERIFY(fixture.screen->isAdding());
        QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 2);
        return;
    }
    QCOMPARE(messages, QStringList());
    QCOMPARE(Sql::scalar(fixture.db, "SELECT qty FROM bill1 ORDER BY bcode DESC LIMIT 1").toString(),
             stored);
}

void TestTransactionEntry::roomLines_data()
{
    QTest::addColumn<int>("hotel"); // 0 no setting, 1 no guest, 2 a guest in the room
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("saved");
    QTest::addRow("no hotel setting") << 0 << "Stayra Connection string not found..." << 0;
    QTest::addRow("room not checked in") << 1 << "Cannot save Room not Checked-In.." << 0;
    QTest::addRow("guest in the room") << 2 << "" << 1;
}

void TestTransactionEntry::roomLines()
{
    QFETCH(int, hotel);
    QFETCH(QString, message);
    QFETCH(int, saved);
    TransactionFixture fixture;
    if (hotel > 0)
        fixture.makeHotel(hotel == 2);
    ScreenDriver::run(fixture.screen,
                      "click:cmdAdd pick:cmbTable:101 pick:cmbItem:Naan answer:1 click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(), message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 3"), saved);
    // A refused line leaves the screen in add mode with the line still to be mended, and the
    // order panel, whose commands re-read the lines, out of reach meanwhile.
    QCOMPARE(fixture.screen->isAdding(), saved == 0);
    QCOMPARE(fixture.screen->orderPanel()->isEnabled(), saved != 0);
    if (saved == 0) {
        ScreenDriver::run(fixture.screen, "click:cmdCancel");
        QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 2);
    }
}

void TestTransactionEntry::quantityNumbersOnly()
{
    TransactionFixture fixture;
    ScreenDriver::run(fixture.screen, "click:cmdAdd");
    // A new line starts on the table of the line that was current, with one piece.
    QCOMPARE(fixture.screen->findChild<QComboBox *>("cmbTable")->currentText(),
             QStringLiteral("T1"));
    QCOMPARE(fixture.text("txtFields(9)"), QStringLiteral("1"));
    ScreenDriver::run(fixture.screen, "type:9:12");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    ScreenDriver::run(fixture.screen, "type:9:5x");
    QVERIFY(ScreenDriver::takeMessages().contains("Numbers only"));
    QCOMPARE(fixture.text("txtFields(9)"), QStringLiteral("5x"));
}

void TestTransactionEntry::openingShowsTheOrderAndFigures()
{
    TransactionFixture fixture;
    WriteIniValue("Database", "STax", "5");
    WriteIniValue("Database", "PerPerson", "100");
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QVERIFY(panel->isVisible());
    LineGrid *grid = panel->grid();
    QCOMPARE(grid->rowCount(), 2 + LineGrid::EmptyRowsBelow);
    QCOMPARE(grid->cellText(1, 4), QStringLiteral("Paneer Tikka"));
    QCOMPARE(grid->cellText(1, 6), QStringLiteral("300")); // the master's rate, not the 280 taken
    QCOMPARE(grid->cellText(1, 8), QStringLiteral("300.00"));
    QCOMPARE(grid->cellText(2, 7), QStringLiteral("100.00"));
    QCOMPARE(fixture.text("Text1"), QStringLiteral("2"));
    QCOMPARE(fixture.text("Text2"), QStringLiteral("1"));
    QCOMPARE(fixture.text("Text3"), QStringLiteral("13/12/2026"));
    QCOMPARE(fixture.text("txtTTime"), QStringLiteral("07:45 PM"));
    QCOMPARE(fixture.text("txtTaxAmt"), QStringLiteral("15.00"));
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("415.00"));

    auto *discount = fixture.screen->findChild<QLineEdit *>("txtDiscPerc");
    discount->setText("10");
    QCOMPARE(fixture.text("txtDiscAmt"), QStringLiteral("40.00"));
    QCOMPARE(fixture.text("txtTaxAmt"), QStringLiteral("13.00"));
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("373.00"));
    fixture.screen->findChild<QLineEdit *>("txtAddPerc")->setText("10");
    QCOMPARE(fixture.text("txtAddAmt"), QStringLiteral("40.00"));
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("413.00"));
    // A typed discount amount changes only the total shown.
    fixture.screen->findChild<QLineEdit *>("txtDiscAmt")->setText("0");
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("453.00"));
    // Settings are read at the moment: a new tax rate shows at the next change.
    WriteIniValue("Database", "STax", "10");
    discount->setText("0");
    QCOMPARE(fixture.text("txtTaxAmt"), QStringLiteral("30.00"));
}

void TestTransactionEntry::panelUpdateDropsClearedLines()
{
    TransactionFixture fixture;
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    panel->grid()->setCellText(1, 4, QString());
    panel->grid()->setCellText(2, 5, "3");
    fixture.screen->findChild<QLineEdit *>("txtKotNo")->setText("K7");
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh3"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 1);
    QCOMPARE(fixture.count("SELECT qty FROM bill1 WHERE tabno = 1 AND item = 2 AND KOTNo = 'K7'"),
             3);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
    QCOMPARE(fixture.screen->cursor()->recordCount(), 1);
}

void TestTransactionEntry::lineSavedAboveWhileThePanelIsOpen()
{
    TransactionFixture fixture;
    WriteIniValue("Database", "STax", "5");
    WriteIniValue("Database", "PerPerson", "100");
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("415.00"));

    // A line saved for the open table in the line editor above shows in the panel at once.
    ScreenDriver::run(fixture.screen,
                      "click:cmdAdd pick:cmbTable:T1 pick:cmbItem:Naan type:9:2 click:cmdUpdate");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->grid()->cellText(3, 4), QStringLiteral("Naan"));
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("615.00"));

    // The cashier's own change in the grid, then Update: every line kept, the change written.
    QVERIFY(panel->grid()->setCellText(1, 5, "2"));
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("930.00"));
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh3"), Qt::LeftButton);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 3);
    QCOMPARE(fixture.count("SELECT qty FROM bill1 WHERE tabno = 1 AND item = 1"), 2);

    // Opened again and billed: the bill is the total shown.
    fixture.openTable("T1");
    QCOMPARE(fixture.text("txtTotamt"), QStringLiteral("930.00"));
    WriteIniValue("Database", "Output", "0");
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh2"), Qt::LeftButton);
    QCOMPARE(fixture.count("SELECT round(sum(amount + amount1 + stax - disc + addamt)) FROM bill"),
             930);
    delete ReportWindow::shared();
}

void TestTransactionEntry::panelRefusesAnOrderBilledElsewhere()
{
    TransactionFixture fixture;
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QVERIFY(panel->grid()->setCellText(2, 5, "3"));
    // Another counter on the same file bills the table meanwhile.
    QSqlDatabase other = DataFile::openExisting(fixture.filePath("orders.db"));
    BillRequest bill;
    bill.order = OrderEdit::unchanged(OrderBook(other).order(1));
    bill.billNumber = 50;
    bill.date = QDate(2026, 12, 13);
    bill.persons = 2;
    QVERIFY(BillPreparation(other, BillSettings()).prepare(bill).stored);
    DataFile::close(other);

    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh3"), Qt::LeftButton);
    const QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith("Table T1 was billed, moved or freed at another counter"),
             qPrintable(messages[0]));
    QVERIFY(!panel->isVisible());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 0); // nothing put back on the table
    QCOMPARE(listedTables(fixture.screen), QStringList());
}

void TestTransactionEntry::openingStartsFromTheTablesOwnState()
{
    TransactionFixture fixture;
    Sql::execScript(fixture.db,
                    "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES (2, 2, 1, 100, 'K2');"
                    "UPDATE tabmast SET flag = 1, persons = 3 WHERE tcode = 2");
    fixture.reopenScreen();
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    panel->findChild<QCheckBox *>("Check1")->click();
    auto *account = panel->findChild<QComboBox *>("cmbCustomer");
    account->setCurrentIndex(account->findText("O'Brien"));
    panel->findChild<QLineEdit *>("Text5")->setText("Mr Rao");
    panel->findChild<QLineEdit *>("txtRef")->setText("Manager");
    panel->findChild<QLineEdit *>("txtDiscPerc")->setText("7.5");
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh1"), Qt::LeftButton);

    fixture.openTable("T2");
    for (const char *box : {"Text5", "txtRef", "txtDiscPerc"})
        QCOMPARE(fixture.text(box), QString());
    QCOMPARE(account->currentIndex(), -1);
    QVERIFY(!panel->findChild<QCheckBox *>("Check1")->isChecked());
    QCOMPARE(fixture.text("Text1"), QStringLiteral("3"));
    QCOMPARE(fixture.text("txtKotNo"), QStringLiteral("K2"));
    QCOMPARE(fixture.text("txtAddPerc"), QStringLiteral("5")); // the table's own add-on
}

void TestTransactionEntry::roomGuestOnOpening_data()
{
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("guest in the room") << true << "Anita Rao"
                                       << "12.5"
                                       << "ROOM SERVICE" << QStringList();
    QTest::addRow("no guest") << false << ""
                              << "0"
                              << "" << QStringList("Cannot find Guest Details in Stayra");
}

void TestTransactionEntry::roomGuestOnOpening()
{
    QFETCH(bool, guest);
    QFETCH(QString, name);
    QFETCH(QString, discount);
    QFETCH(QString, account);
    QFETCH(QStringList, messages);
    TransactionFixture fixture;
    fixture.makeHotel(guest);
    Sql::execScript(fixture.db,
                    "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (3, 1, 1, 300);"
                    "UPDATE tabmast SET flag = 1, persons = 1 WHERE tcode = 3");
    fixture.reopenScreen();
    fixture.openTable("101");
    QCOMPARE(ScreenDriver::takeMessages(), messages);
    QCOMPARE(fixture.text("Text5"), name);
    QCOMPARE(fixture.text("txtDiscPerc"), discount);
    auto *accountBox = fixture.screen->findChild<QComboBox *>("cmbCustomer");
    QCOMPARE(accountBox->currentText(), account);
    QCOMPARE(fixture.screen->findChild<QCheckBox *>("Check1")->isChecked(), guest);
    // The guest's discount stands: the room-service account's own does not replace it.
    QCOMPARE(fixture.screen->findChild<QLineEdit *>("txtDiscPerc")->isReadOnly(), guest);
    QCOMPARE(accountBox->isEnabled(), false);
}

void TestTransactionEntry::tableChange_data()
{
    QTest::addColumn<QString>("target"); // empty: none chosen
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("linesOnT1");
    QTest::addColumn<int>("linesOnT2");
    QTest::addRow("answer No") << "T2" << false << 2 << 0;
    QTest::addRow("Yes with no table chosen counts as No") << "" << true << 2 << 0;
    QTest::addRow("Yes moves the order") << "T2" << true << 0 << 2;
    QTest::addRow("onto the same table") << "T1" << true << 2 << 0;
}

void TestTransactionEntry::tableChange()
{
    QFETCH(QString, target);
    QFETCH(bool, yes);
    QFETCH(int, linesOnT1);
    QFETCH(int, linesOnT2);
    TransactionFixture fixture;
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QTest::mouseClick(panel->findChild<QPushButton *>("btnChangeTable"), Qt::LeftButton);
    auto *newTable = panel->findChild<QComboBox *>("cmbNewTable");
    QVERIFY(newTable->isVisible());
    QVERIFY(newTable->hasFocus());
    newTable->setCurrentIndex(newTable->findText(target));
    Dialogs::queueAnswer(yes);
    panel->findChild<QLineEdit *>("txtKotNo")->setFocus(); // leaving the list decides
    QVERIFY(!newTable->isVisible());
    // The question names the move when a table was chosen.
    const QString question = Dialogs::takeCalls().last().text;
    QVERIFY(question.startsWith(QStringLiteral("Update Table Change ? ")));
    QCOMPARE(question.contains("The order of T1 moves to " + target), !target.isEmpty());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), linesOnT1);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 2"), linesOnT2);
    const bool moved = linesOnT2 > 0;
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), moved ? 0 : 1);
    QCOMPARE(listedTables(fixture.screen), moved ? QStringList("T2") : QStringList("T1"));
    QCOMPARE(panel->isVisible(), !moved && target != "T1");
}

void TestTransactionEntry::keyboardReachesListAndPanel()
{
    TransactionFixture fixture;
    QTest::keyClick(fixture.screen->findChild<QPushButton *>("cmdAdd"),
                    Qt::Key_B,
                    Qt::ControlModifier);
    QVERIFY(fixture.screen->tableList()->hasFocus());
    const int record = fixture.screen->cursor()->position();
    // Arrow keys move in the list, not through the order lines.
    QTest::keyClick(fixture.screen->tableList(), Qt::Key_Up);
    QCOMPARE(fixture.screen->cursor()->position(), record);
    QTest::keyClick(fixture.screen->tableList(), Qt::Key_Return);
    OrderPanel *panel = fixture.screen->orderPanel();
    QVERIFY(panel->isVisible());
    // Escape in the panel closes the panel, not the screen.
    QTest::keyClick(panel->findChild<QLineEdit *>("txtDiscPerc"), Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QVERIFY(fixture.screen->isVisible());
    QTest::keyClick(fixture.screen->findChild<QPushButton *>("cmdAdd"),
                    Qt::Key_A,
                    Qt::ControlModifier);
    QVERIFY(fixture.screen->isAdding());
    QVERIFY(!fixture.screen->tableList()->isEnabled()); // no table list while a line is edited
}

void TestTransactionEntry::prepareBillStoresPrintsAndLogs()
{
    TransactionFixture fixture;
    WriteIniValue("Database", "STax", "5");
    WriteIniValue("Database", "PerPerson", "100");
    WriteIniValue("Database", "Output", "1");
    WriteIniValue("Database", "RefError", "1");
    const QString pdf = fixture.filePath("bill.pdf");
    BillPrinting::setPrintToFile(pdf);
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    panel->findChild<QLineEdit *>("txtDiscPerc")->setText("10");
    panel->findChild<QLineEdit *>("txtRef")->setText("Manager");
    panel->findChild<QLineEdit *>("Text2")->setText("125");
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh2"), Qt::LeftButton);
    BillPrinting::setPrintToFile(QString());

    QCOMPARE(ScreenDriver::takeMessages().join('|'), QString());
    QVERIFY(!panel->isVisible());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill WHERE billno = 125"), 2);
    QCOMPARE(Sql::scalar(fixture.db, "SELECT group_concat(stax, ' ') FROM bill WHERE billno = 125")
                 .toString(),
             QStringLiteral("13.5 -0.5"));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 0);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 0);
    QCOMPARE(listedTables(fixture.screen), QStringList());
    QCOMPARE(fixture.screen->cursor()->recordCount(), 0);
    QCOMPARE(fixture.count(
                 "SELECT count(*) FROM InvoicePrintRep WHERE RegNo = 125 AND Location = 1 "
                 "AND Mode = 1 AND USID = 'ORVAN'"),
             1);
    QVERIFY(QFile(pdf).size() > 0);
}

// A box that does not read and a bill the data file refuses come back the same way: the message,
// the cashier sent to the box, the panel and its order as they were.
void TestTransactionEntry::prepareBillRefusalKeepsThePanel_data()
{
    QTest::addColumn<QString>("setup");          // SQL run first, may be empty
    QTest::addColumn<bool>("referenceRequired"); // Database/RefError
    QTest::addColumn<QString>("box");            // changed on the panel; Check1 is ticked
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("critical");
    QTest::addRow("bill number taken")
        << "INSERT INTO bill (billno, item) VALUES (1, 1)" << false << "Text2"
        << "1"
        << "Bill No. already exist.."
        << "Text2" << false;
    QTest::addRow("bill number empty") << "" << false << "Text2"
                                       << ""
                                       << "Please enter a bill number from 1 to 999999999."
                                       << "Text2" << false;
    QTest::addRow("Disc %% above 100") << "" << false << "txtDiscPerc"
                                       << "150"
                                       << "Disc % must be a number from 0 to 100."
                                       << "txtDiscPerc" << false;
    QTest::addRow("discount without reference") << "" << true << "txtDiscPerc"
                                                << "10"
                                                << "Please enter refrance name to continue..."
                                                << "txtRef" << true;
    QTest::addRow("credit without account") << "" << false << "Check1"
                                            << ""
                                            << "Please choose the account of this credit bill."
                                            << "cmbCustomer" << false;
}

void TestTransactionEntry::prepareBillRefusalKeepsThePanel()
{
    QFETCH(QString, setup);
    QFETCH(bool, referenceRequired);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, critical);
    TransactionFixture fixture;
    if (!setup.isEmpty())
        Sql::exec(fixture.db, setup);
    if (referenceRequired)
        WriteIniValue("Database", "RefError", "1");
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    if (auto *credit = panel->findChild<QCheckBox *>(box))
        QTest::mouseClick(credit, Qt::LeftButton);
    else
        panel->findChild<QLineEdit *>(box)->setText(text);
    Dialogs::takeCalls();
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh2"), Qt::LeftButton);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().text, message);
    QCOMPARE(calls.first().icon == Dialogs::Icon::Critical, critical);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->findChild<QWidget *>(focus)->hasFocus());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2);
}

void TestTransactionEntry::billOnScreenWaitsForThePrintButton()
{
    TransactionFixture fixture;
    WriteIniValue("Database", "Output", "0");
    fixture.openTable("T1");
    QTest::mouseClick(fixture.screen->orderPanel()->findChild<QPushButton *>("BtnEnh2"),
                      Qt::LeftButton);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    ReportWindow *window = ReportWindow::shared();
    QVERIFY(window->isVisible());
    QCOMPARE(window->tag(), QStringLiteral("Invoice - 1"));
    QCOMPARE(fixture.count("SELECT count(*) FROM InvoicePrintRep"), 0);
    QVERIFY(!fixture.screen->orderPanel()->isVisible()); // closed as after a print
    delete window;
}

void TestTransactionEntry::failedPrintSaysTheBillIsStored()
{
    TransactionFixture fixture;
    WriteIniValue("Database", "Output", "1");
    WriteIniValue("Options", "BillPrinter", "No Such Printer");
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh2"), Qt::LeftButton);
    const QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    // Stored, why not printed, how to print it again, and the setting that names the printer.
    for (const char *part :
         {"Bill No. 1 is stored", "No Such Printer", "Bill Correction", "BillPrinter", "[Options]"})
        QVERIFY2(messages[0].contains(part), qPrintable(messages[0]));
    QVERIFY(!panel->isVisible()); // its table is free: the panel closes as after a print
    QCOMPARE(fixture.count("SELECT count(*) FROM bill WHERE billno = 1"), 2);
    QCOMPARE(fixture.count("SELECT count(*) FROM InvoicePrintRep"), 0);
}

void TestTransactionEntry::closingMidEditLosesOnlyThatEdit()
{
    TransactionFixture fixture;
    ScreenDriver::run(fixture.screen, "click:cmdAdd pick:cmbTable:T2 pick:cmbItem:Naan type:9:4");
    fixture.screen->close();
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1"), 2);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno IS NULL OR item IS NULL"), 0);
}

// A table opened at another counter appears in the list without a refresh key, and one billed
// there goes from it.
void TestTransactionEntry::tablesOpenedElsewhereShowUp()
{
    TransactionFixture fixture;
    QAbstractItemModel *tables = fixture.screen->tableList()->model();
    QCOMPARE(tables->rowCount(), 1); // T1
    QSqlDatabase other = DataFile::openExisting(fixture.dataSource);
    Sql::exec(other, "UPDATE tabmast SET flag = 1, persons = 3 WHERE tcode = 2");
    QTRY_COMPARE_WITH_TIMEOUT(tables->rowCount(), 2, 5000);
    Sql::exec(other, "UPDATE tabmast SET flag = 0 WHERE tcode = 1");
    QTRY_COMPARE_WITH_TIMEOUT(tables->rowCount(), 1, 5000);
    QCOMPARE(tables->index(0, 1).data().toString(), QStringLiteral("T2"));
    DataFile::close(other);
}

// F9 on the panel saves the order and stores its ticket; a kitchen printer that does not answer
// never holds up the counter: the list and the panel say the ticket waits, and why, and Retry
// sends it once the printer is back. Reprint Ticket prints the last one again as a copy; with
// the switch on, Update sends what changed too.
void TestTransactionEntry::kitchenTicketsFromThePanel()
{
    TransactionFixture fixture;
    const QString nowhere = TestPrinter::closedAddress();
    Sql::execScript(fixture.db,
                    "INSERT INTO itmgrp (gcode, gname, station) VALUES (1, 'Food', 1);"
                    "INSERT INTO station (scode, sname, printer, paper) VALUES (1, 'Kitchen', '"
                        + nowhere + "', 80)");
    fixture.reopenScreen();
    fixture.openTable("T1");
    OrderPanel *panel = fixture.screen->orderPanel();
    QTest::keyClick(panel->findChild<QLineEdit *>("txtDiscPerc"), Qt::Key_F9);
    QVERIFY(!panel->isVisible());
    QCOMPARE(fixture.count("SELECT count(*) FROM kot"), 1);
    const auto kitchenColumn = [&fixture] {
        return fixture.screen->tableList()->model()->index(0, 2).data().toString();
    };
    QCOMPARE(kitchenColumn(), QString("1 waiting"));
    fixture.openTable("T1");
    auto *bar = panel->findChild<KitchenBar *>();
    QVERIFY(bar->isVisible());
    const QString reason = "KOT 1 has not printed yet. Kitchen: Printer " + nowhere;
    QTRY_VERIFY_WITH_TIMEOUT(bar->text().startsWith(reason), 10000);
    QCOMPARE(kitchenColumn(), QString("1 waiting"));

    TestPrinter kitchen;
    Sql::exec(fixture.db, "UPDATE station SET printer = ?", {kitchen.address()});
    QTest::mouseClick(bar->findChild<QPushButton *>("cmdKitchenRetry"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 10000);
    QCOMPARE(kitchenColumn(), QString());
    QVERIFY(EscPosDecoder::decode(kitchen.received()).texts().contains("1 x Paneer Tikka"));

    QTest::mouseClick(panel->findChild<QPushButton *>("cmdReprintKot"), Qt::LeftButton);
    QTRY_VERIFY(
        EscPosDecoder::decode(kitchen.received()).texts().contains(QString(17, ' ') + "REPRINT"));

    KitchenSettings::setSendOnUpdate(true);
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 2, 2, 100)");
    panel->refresh();
    QTest::mouseClick(panel->findChild<QPushButton *>("BtnEnh3"), Qt::LeftButton);
    QTRY_VERIFY(EscPosDecoder::decode(kitchen.received()).texts().contains("2 x Naan"));
    KitchenSettings::setSendOnUpdate(false);
}

QTEST_MAIN(TestTransactionEntry)
#include "tst_transactionentry.moc"

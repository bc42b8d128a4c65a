// Bill Correction driven as a manager drives it: keys, buttons and answers to its questions.
#include "BillCorrectionScreen.h"
#include "BillPrinting.h"
#include "BillingKeys.h"
#include "CorrectionFixture.h"
#include "CounterPrintingKeys.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "LineGrid.h"
#include "OrderLinesModel.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The fixture with Bill Correction open on it.
struct Screen
{
    // Declared before screen, so the screen is destroyed first, while its database is still open.
    CorrectionFixture fixture;
    std::unique_ptr<BillCorrectionScreen> screen;

    void open()
    {
        // The old screen goes before the new one is made, so reopening starts from nothing, as a
        // fresh opening of the screen would.
        screen.reset();
        screen = std::make_unique<BillCorrectionScreen>(fixture.db);
        screen->resize(screen->sizeHint());
        screen->show();
        screen->activateWindow();
        // Only a warning: tests that send keys may then fail on their own checks.
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the screen did not become the active window");
    }
    void run(const QString &steps) const { ScreenDriver::run(screen.get(), steps); }
    // Lists answer with their shown text, anything else is looked up as a line edit by object
    // name; an unknown name has no such child.
    QString text(const QString &name) const
    {
        if (auto *list = screen->findChild<QComboBox *>(name))
            return list->currentText();
        return screen->findChild<QLineEdit *>(name)->text();
    }
    QString status() const { return screen->findChild<QLabel *>("lblStatus")->text(); }
    QPushButton *button(const QString &name) const
    {
        return screen->findChild<QPushButton *>(name);
    }
    LineGrid *grid() const { return screen->grid(); }
    // Goes to the bill as Search does.
    void show(qint64 billNo) const { run(QString("answer:%1 click:cmdSearch").arg(billNo)); }
};

// Only the number of calls is used, by twoBillsUnderOneNumber.
QList<Dialogs::Kind> kindsOf(const QList<Dialogs::Call> &calls)
{
    QList<Dialogs::Kind> kinds;
    for (const Dialogs::Call &call : calls)
        kinds << call.kind;
    return kinds;
}

} // namespace

class TestBillCorrectionScreen : public QObject
{
    Q_OBJECT
private slots:
    // The drill-down request is shared, so a code set in one test would otherwise open the next
    // test's screen on that bill.
    void cleanup() { DrillDownRequest::instance() = DrillDownRequest(); }
    void opensOnTheLastBillWithItsLinesAndFigures();
    void openingWritesOnlyWhatChanged();
    void findsTheBillAsked_data();
    void findsTheBillAsked();
    void twoBillsUnderOneNumber_data();
    void twoBillsUnderOneNumber();
    void editGuards_data();
    void editGuards();
    void correctingABillFromTheKeyboard();
    void refusalLeavesTheCorrectionToMend_data();
    void refusalLeavesTheCorrectionToMend();
    void cancelKeepsTheAuditCopyAndShowsTheFirstBill();
    void deletingLinesAndBills();
    void printBillLogsBillCorrection();
};

void TestBillCorrectionScreen::opensOnTheLastBillWithItsLinesAndFigures()
{
    Screen s;
    s.open();
    // The screen opens on the last of the three bills, 103.
    QCOMPARE(s.status(), QStringLiteral("Record: 3"));
    QCOMPARE(s.text("txtFields(0)"), QStringLiteral("103"));
    QCOMPARE(s.text("txtFields(1)"), QStringLiteral("05/03/2024"));
    QCOMPARE(s.text("txtFields(4)"), QStringLiteral("19:40:00"));
    QCOMPARE(s.text("cmbTable"), QStringLiteral("T1"));
    QCOMPARE(s.text("cmbCustomer"), QStringLiteral("Cash"));
    // One line of the bill plus the grid's empty rows; columns 3, 4 and 6 are name, quantity and
    // amount.
    QCOMPARE(s.grid()->rowCount(), 1 + LineGrid::EmptyRowsBelow);
    QCOMPARE(s.grid()->cellText(1, 3), QStringLiteral("Naan"));
    QCOMPARE(s.grid()->cellText(1, 4), QStringLiteral("2"));
    QCOMPARE(s.grid()->cellText(1, 6), QStringLiteral("200.00"));
    QCOMPARE(s.text("txtTaxAmt"), QStringLiteral("0.00")); // 200 / 2 persons is not above 100
    QCOMPARE(s.text("txtTotamt"), QStringLiteral("200"));
    // In browse mode Delete Row is hidden and there is no Add button at all.
    QVERIFY(s.button("cmdDelRow")->isHidden());
    QVERIFY(!s.button("cmdAdd"));

    s.run("key:Home");
    QCOMPARE(s.status(), QStringLiteral("Record: 1"));
    QCOMPARE(s.text("txtFields(0)"), QStringLiteral("101"));
    QCOMPARE(s.grid()->cellText(2, 3), QStringLiteral("Naan"));
    // 300 x 5 % = 15 on the taxable line, and 300 + 100 + 15 = 415.
    QCOMPARE(s.text("txtTaxAmt"), QStringLiteral("15.00"));
    QCOMPARE(s.text("txtTotamt"), QStringLiteral("415"));

    // The tax shown follows the settings, not the stored tax.
    WriteIniValue(BillingKeys::TaxRate, "10");
    // Moving away and back shows bill 101 again with the tax worked out at the new rate: 300 x 10
    // % = 30.
    s.run("key:End key:Home");
    QCOMPARE(s.text("txtTaxAmt"), QStringLiteral("30.00"));
    // Opening and moving through bills asks nothing.
    QVERIFY(Dialogs::takeCalls().isEmpty());
}

// Another counter watches the file: openings that find nothing changed leave it as it was (no
// write, no sync), while one after a bill was prepared there brings the bill.
void TestBillCorrectionScreen::openingWritesOnlyWhatChanged()
{
    Screen s;
    s.open(); // the first opening builds the snapshot
    QSqlDatabase other = DataFile::openExisting(Sql::filePath(s.fixture.db));
    // The second connection's data version changes only when another connection commits a write,
    // so it shows whether the reopenings wrote anything.
    const qint64 seen = SqlDialect::dataVersion(other);
    // A count of writes stored through Sql; it must not move while nothing changed.
    const quint64 writes = Sql::storedWrites();
    s.open();
    s.open();
    QCOMPARE(s.status(), QStringLiteral("Record: 3"));
    QCOMPARE(Sql::storedWrites(), writes);
    QCOMPARE(SqlDialect::dataVersion(other), seen);

    Sql::exec(other,
              "INSERT INTO bill (billno, bdate, btime, persons, tabno, item, qty, rate, amount) "
              "VALUES (104, '2024-03-05', '19:44:00', 1, 2, 2, 1, 100, 100)");
    // The version after the other counter's bill; the next opening must write, to bring the new
    // bill into the snapshot.
    const qint64 billed = SqlDialect::dataVersion(other);
    s.open();
    QCOMPARE(s.status(), QStringLiteral("Record: 4"));
    QCOMPARE(s.text("txtFields(0)"), QStringLiteral("104"));
    QVERIFY(SqlDialect::dataVersion(other) != billed);
    DataFile::close(other);
}

void TestBillCorrectionScreen::findsTheBillAsked_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint64>("billNo");
    QTest::addColumn<QString>("status");
    // A drill-down is set before opening, a search is done after it, and the last row reaches an
    // already open screen.
    QTest::addRow("drill-down to a bill") << "drill-down" << qint64(102) << "Record: 2";
    QTest::addRow("drill-down to no bill") << "drill-down" << qint64(999) << "No record";
    QTest::addRow("search for a bill") << "search" << qint64(101) << "Record: 1";
    QTest::addRow("search for no bill") << "search" << qint64(555) << "No record";
    QTest::addRow("drill-down into the open screen")
        << "open drill-down" << qint64(101) << "Record: 1";
}

void TestBillCorrectionScreen::findsTheBillAsked()
{
    QFETCH(QString, how);
    QFETCH(qint64, billNo);
    QFETCH(QString, status);
    Screen s;
    if (how == "drill-down")
        DrillDownRequest::instance().code = billNo;
    s.open();
    if (how == "search")
        s.show(billNo);
    if (how == "open drill-down")
        s.screen->showDrillDown(billNo);
    QCOMPARE(s.status(), status);
    const bool found = status != "No record";
    QCOMPARE(s.text("txtFields(0)"), found ? QString::number(billNo) : QString());
    // Bills 101 and 102 each hold two lines; a bill not found leaves only the empty rows.
    QCOMPARE(s.grid()->lines()->lineRows(),
             found ? 2 + LineGrid::EmptyRowsBelow : LineGrid::EmptyRowsBelow);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    if (how == "drill-down")
        QCOMPARE(DrillDownRequest::instance().code, billNo); // the report clears it
}

void TestBillCorrectionScreen::twoBillsUnderOneNumber_data()
{
    QTest::addColumn<bool>("autoCorrect");
    QTest::addRow("auto correct") << true;
    QTest::addRow("not now") << false;
}

void TestBillCorrectionScreen::twoBillsUnderOneNumber()
{
    QFETCH(bool, autoCorrect);
    Screen s;
    // A second bill under 102, at another time and table, so the snapshot finds the number twice.
    Sql::exec(s.fixture.db,
              "INSERT INTO bill (billno, bdate, btime, persons, tabno, item, qty, rate, amount) "
              "VALUES (102, '2024-03-05', '21:00:00', 4, 1, 2, 1, 100, 100)");
    // The answer to the auto-correct question is queued before opening, which asks it.
    Dialogs::queueAnswer(autoCorrect);
    s.open();

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QVERIFY(calls.size() >= 2);
    // The first message starts with a count and names the bill number.
    QVERIFY2(calls.at(0).text.contains(QRegularExpression("^\\d+ Duplicate values.*Bill No. 102")),
             qPrintable(calls.at(0).text));
    QCOMPARE(calls.at(1).kind, Dialogs::Kind::Question);
    QCOMPARE(calls.at(1).text, QStringLiteral("Would you like to try auto correct this error"));
    if (autoCorrect) {
        QCOMPARE(kindsOf(calls).size(), 3);
        // The second bill takes 104, the number after the last bill, and the screen shows it as
        // the fourth record.
        QCOMPARE(calls.at(2).text,
                 QStringLiteral("A second bill under Bill No. 102 is now Bill No. 104."));
        QCOMPARE(s.status(), QStringLiteral("Record: 4"));
        QCOMPARE(s.text("txtFields(0)"), QStringLiteral("104"));
    } else {
        // The screen stays open without data; Close is left.
        QCOMPARE(s.text("txtFields(0)"), QString());
        QVERIFY(!s.button("cmdEdit")->isEnabled());
        QVERIFY(s.button("cmdClose")->isEnabled());
        // Without auto-correct the file keeps the two lines of 102 and the added one.
        QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 3);
    }
}

void TestBillCorrectionScreen::editGuards_data()
{
    // The rights text is passed as it stands to signInAs; " SU" is the case checked below as a
    // super user.
    QTest::addColumn<QString>("rights");
    QTest::addColumn<qint64>("billNo");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<QString>("said");
    QTest::addRow("plain user, bill of an earlier day")
        << " 02" << qint64(101) << "" << false << "";
    QTest::addRow("plain user, posted bill")
        << " 02" << qint64(103) << "" << false << "Cannot Edit Entry Posted in Stayra...";
    QTest::addRow("super user, posted bill, No")
        << " SU" << qint64(103) << "no" << false << "Confirm Edit ?... Entry Posted in Stayra";
    QTest::addRow("super user, posted bill, Yes")
        << " SU" << qint64(103) << "yes" << true << "Confirm Edit ?... Entry Posted in Stayra";
    QTest::addRow("plain user, today's bill") << " 02" << qint64(102) << "" << true << "";
}

void TestBillCorrectionScreen::editGuards()
{
    QFETCH(QString, rights);
    QFETCH(qint64, billNo);
    QFETCH(QString, answer);
    QFETCH(bool, edits);
    QFETCH(QString, said);
    Screen s;
    s.fixture.signInAs(rights);
    s.open();
    s.show(billNo);
    // Dialogs from opening and searching are dropped, so only those of Edit are compared.
    Dialogs::takeCalls();
    // An empty answer queues nothing; "yes" or "no" answers the posted-bill confirmation.
    s.run(answer + " click:cmdEdit");

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.isEmpty() ? QString() : calls.first().text, said);
    QCOMPARE(s.screen->isEditing(), edits);
    // Entering edit copies each line of the bill into modibill; a refused edit copies none.
    QCOMPARE(s.fixture.count("SELECT count(*) FROM modibill"),
             edits ? s.fixture.count(
                 QString("SELECT count(*) FROM bill WHERE billno = %1").arg(billNo))
                   : 0);
    if (edits) {
        QCOMPARE(s.status(), QStringLiteral("Edit record"));
        QVERIFY(!s.button("cmdDelRow")->isHidden());
        // Only a super user changes a bill's date.
        QCOMPARE(s.screen->findChild<QLineEdit *>("txtFields(1)")->isReadOnly(), rights != " SU");
        QVERIFY(!s.screen->findChild<QLineEdit *>("txtFields(3)")->isReadOnly());
    }
}

void TestBillCorrectionScreen::correctingABillFromTheKeyboard()
{
    Screen s;
    s.open();
    s.show(102);
    s.button("cmdEdit")->setFocus();
    s.run("key:Return");
    QVERIFY(s.screen->isEditing());
    // Return on Edit starts the correction with the bill number box focused.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFields(0)"));
    // A report's drill-down does not take the screen away from a correction under way.
    s.screen->showDrillDown(101);
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList{"Bill No. 102 is being corrected: finish with Update or Cancel before "
                         "opening Bill No. 101."});
    QVERIFY(s.screen->isEditing());
    // Discount 10 into box 3 and the name Manager into box 6, which is stored as ref1.
    s.run("type:3:10 type:6:Manager");
    // Naan from 1 to 3 in the grid, then Ctrl+S from the grid itself.
    LineGrid *grid = s.grid();
    grid->setFocus();
    grid->selectCell(2, 4);
    QTest::keyClick(grid, Qt::Key_3);
    // Return commits the cell editor, which now has the focus rather than the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->cellText(2, 4), QStringLiteral("3"));
    // Ctrl+S is sent to the grid, so saving works while the focus is in the lines.
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);

    QVERIFY(!s.screen->isEditing());
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(s.status(), QStringLiteral("Record: 2"));
    QCOMPARE(QApplication::focusWidget(), s.button("cmdEdit"));
    // 300 taxable and 300 not, 10 % off: 60; tax (300 - 60) x 5 % = 12.
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND discper = 10 AND "
                             "disc = 30 AND ref1 = 'Manager'"),
             2);
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND item = 2 AND "
                             "qty = 3 AND amount = 300"),
             1);
    QCOMPARE(s.text("txtDiscAmt"), QStringLiteral("60.00"));
    QCOMPARE(s.text("txtTaxAmt"), QStringLiteral("12.00"));
    // 300 + 300 - 60 + 12 = 552.
    QCOMPARE(s.text("txtTotamt"), QStringLiteral("552"));
    QCOMPARE(s.text("txtFields(3)"), QStringLiteral("10"));
}

void TestBillCorrectionScreen::refusalLeavesTheCorrectionToMend_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The name is a printf-style format, so the percent sign is doubled.
    QTest::addRow("discount %% not a number") << "type:3:ten"
                                              << "Discount % must be a number; \"ten\" is not one."
                                              << "txtFields(3)";
    QTest::addRow("date not a date")
        << "type:1:32/13/2024"
        << "Date must be a date typed as dd/mm/yyyy; \"32/13/2024\" is "
           "not a date."
        << "txtFields(1)";
}

void TestBillCorrectionScreen::refusalLeavesTheCorrectionToMend()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Screen s;
    s.open();
    s.show(102);
    s.run("click:cmdEdit");
    const QString before = s.fixture.state();
    // Ctrl+S is refused: the message names the box, the edit stays open and the focus goes to the
    // box to mend.
    s.run(steps + " key:Ctrl+S");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{message});
    QVERIFY(s.screen->isEditing());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(s.fixture.state(), before);
}

void TestBillCorrectionScreen::cancelKeepsTheAuditCopyAndShowsTheFirstBill()
{
    Screen s;
    s.open();
    s.show(102);
    const QString bills = s.fixture.state({"bill"});
    // Persons changed to 5, then thrown away by the cancel.
    s.run("click:cmdEdit type:2:5");
    // Escape cancels also from the lines grid, where the screen's other keys do not reach.
    s.grid()->setFocus();
    // Sent to the grid, which keeps its own keys.
    QTest::keyClick(s.grid(), Qt::Key_Escape);
    QVERIFY(!s.screen->isEditing());
    // After a cancel the screen shows the first bill, 101, not the one being corrected.
    QCOMPARE(s.status(), QStringLiteral("Record: 1"));
    QCOMPARE(s.text("txtFields(0)"), QStringLiteral("101"));
    QCOMPARE(s.fixture.state({"bill"}), bills);
    // The two audit copies made when the edit started stay after the cancel.
    QCOMPARE(s.fixture.count("SELECT count(*) FROM modibill WHERE billno = 102 AND [user] = "
                             "'MANAGER'"),
             2);
    // A second Escape, in browse mode, closes the screen.
    s.run("key:Escape");
    QVERIFY(!s.screen->isVisible());
}

void TestBillCorrectionScreen::deletingLinesAndBills()
{
    Screen s;
    s.open();
    s.show(102);
    s.run("click:cmdEdit");
    s.grid()->setFocus();
    s.grid()->selectCell(2, 3);
    // No to the confirmation: the line stays.
    s.run("no click:cmdDelRow");
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 2);
    // Tab stays among the cells: Delete in the grid removes the line from the keyboard.
    s.run("yes");
    QTest::keyClick(s.grid(), Qt::Key_Delete);
    QCOMPARE(Dialogs::pendingAnswers(), 0);
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 1);
    QCOMPARE(s.fixture.count("SELECT count(*) FROM delbill WHERE billno = 102 AND item = 2"), 1);
    QCOMPARE(s.grid()->cellText(2, 3), QString());
    // The bill's last line goes with the bill, not alone.
    s.grid()->selectCell(1, 3);
    // Yes is queued, but the bill's only line is refused with a message and stays.
    s.run("yes click:cmdDelRow");
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 1);
    QVERIFY(ScreenDriver::takeMessages().constFirst().startsWith("This is the only line"));
    // Escape leaves the edit before the bill is deleted from browse mode.
    s.run("key:Escape");

    s.show(102);
    s.run("yes click:cmdDelete");
    // Deleting the bill moves both its lines into delbill.
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 0);
    QCOMPARE(s.fixture.count("SELECT count(*) FROM delbill WHERE billno = 102"), 2);
    QCOMPARE(s.text("txtFields(0)"), QStringLiteral("103")); // the next bill
    // The screen moves on to 103, now the second record since 102 is gone.
    QCOMPARE(s.status(), QStringLiteral("Record: 2"));
    s.run("click:cmdDelete");
    // The posted bill is refused at once, with no question asked and no answer taken.
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Cannot Delete Entry Posted in Stayra"});
    QCOMPARE(Dialogs::pendingAnswers(), 0);
    QCOMPARE(s.fixture.count("SELECT count(*) FROM bill WHERE billno = 103"), 1);
}

void TestBillCorrectionScreen::printBillLogsBillCorrection()
{
    Screen s;
    // The bill report is copied beside the fixture's data file from the directory ORVAN_BIN_DIR
    // names.
    QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("Bill.rpt"),
                s.fixture.filePath("Bill.rpt"));
    WriteIniValue(CounterPrintingKeys::Output, "1");
    // Printing goes to a PDF file in the fixture's folder, and is switched back after the click so
    // later tests print normally.
    BillPrinting::setPrintToFile(s.fixture.filePath("bill.pdf"));
    s.open();
    s.run("click:BtnEnh2");
    BillPrinting::setPrintToFile(QString());
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    // One log row for bill 103, the bill shown on opening, under the signed-in user.
    QCOMPARE(s.fixture.count("SELECT count(*) FROM InvoicePrintRep WHERE Location = 2 AND "
                             "Mode = 1 AND RegNo = 103 AND USID = 'MANAGER'"),
             1);
    QVERIFY(QFile::exists(s.fixture.filePath("bill.pdf")));
}

QTEST_MAIN(TestBillCorrectionScreen)
#include "tst_billcorrectionscreen.moc"

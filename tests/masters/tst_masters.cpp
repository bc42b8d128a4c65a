/*
 * Drives the master screens through ScreenDriver step strings and checks what they show, what they
 * say, how often they beep and what ends up in the tables. Each test function builds its own
 * MasterFixture, puts in the rows it needs and opens the screen, so no data row depends on
 * another. The beep count is read as a difference because the counter is global. Most checks use
 * the item master; mastersDiffer repeats two cases across five master screens, and the other
 * functions cover form rights, the item group list, the buttons of each mode and the lookup grid's
 * size.
 */
#include "FormRights.h"
#include "MasterFixture.h"
#include "ScreenDriver.h"
#include "Sql.h"
#include "SystemBeep.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString item = QStringLiteral("frmItemMast");

// Reads the code box and the name box as "code|name"; a screen standing on no record gives "|".
QString shown(QWidget *screen)
{
    const auto text = [screen](int index) {
        return screen->findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(index))->text();
    };
    return text(0) + u'|' + text(1);
}

QString status(QWidget *screen)
{
    return screen->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

} // namespace

class TestMasters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void recordEditor_data();
    void recordEditor();
    void badInput_data();
    void badInput();
    void mastersDiffer_data();
    void mastersDiffer();
    void removedRightStaysRemoved();
    void itemGroupListStoresTheGroupCode();
    void modesShowTheirButtons();
    void lookupGridShowsCaptionsAndRows();
};

// The browse-and-edit pattern, on the item master.
void TestMasters::recordEditor_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown"); // code|name of the record on screen
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<bool>("open");

    const QList<int> none;
    const QList<int> three{1, 2, 3};
    // Names of the three seeded rows by code: 3 is "Item W", 2 is "Item X", 1 is "Item Y", so in
    // name order the codes run 3, 2, 1.
    const QString w = MasterFixture::nameFor(3), x = MasterFixture::nameFor(2),
                  y = MasterFixture::nameFor(1);
    const QStringList quiet;
    // clang-format off
    QTest::addRow("empty table opens on no record")
        << none << "" << "|" << "No record" << 0 << quiet << none << true;
    QTest::addRow("empty table: Next and Previous neither move nor beep")
        << none << "click:cmdNext click:cmdPrevious key:Down key:Up" << "|" << "No record" << 0
        << quiet << none << true;
    QTest::addRow("empty table: Add proposes 1")
        << none << "click:cmdAdd" << "1|" << "Add record" << 0 << quiet << none << true;
    QTest::addRow("opens on the highest code")
        << three << "" << "3|" + w << "Record: 3" << 0 << quiet << three << true;
    QTest::addRow("Next on the last record beeps and stays")
        << three << "click:cmdNext" << "3|" + w << "Record: 3" << 1 << quiet << three << true;
    QTest::addRow("Previous on the first record beeps and stays")
        << three << "click:cmdFirst click:cmdPrevious" << "1|" + y << "Record: 1" << 1 << quiet
        << three << true;
    QTest::addRow("Add then Cancel returns to the record before Add")
        << three << "click:cmdPrevious click:cmdAdd type:1:Soup click:cmdCancel" << "2|" + x
        << "Record: 2" << 0 << quiet << three << true;
    QTest::addRow("Add then Cancel on an empty table leaves it empty")
        << none << "click:cmdAdd click:cmdCancel" << "|" << "No record" << 0 << quiet << none
        << true;
    // The expected "Chef's Soup" shows that an underscore in a typed value arrives as a space,
    // since spaces separate the steps; Add proposes 3 after codes 1 and 2.
    QTest::addRow("Add then Update stands on the new record")
        << QList<int>{1, 2} << "click:cmdAdd type:1:Chef's_Soup click:cmdUpdate"
        << "3|Chef's Soup" << "Record: 3" << 0 << quiet << three << true;
    QTest::addRow("Ctrl+A adds and Ctrl+S saves")
        << QList<int>{1, 2} << "key:Ctrl+A type:1:Soup key:Ctrl+S" << "3|Soup" << "Record: 3"
        << 0 << quiet << three << true;
    // "yes" comes before the click, queuing the answer that the deletion's confirmation question
    // will take.
    QTest::addRow("deleting the last record moves to the new last")
        << three << "yes click:cmdDelete" << "2|" + x << "Record: 2" << 0 << quiet
        << QList<int>{1, 2} << true;
    // The status gives the record's position in the current order, not its code: with code 1
    // deleted, code 2 is first, hence "Record: 1".
    QTest::addRow("deleting a record moves to the next")
        << three << "click:cmdFirst yes click:cmdDelete" << "2|" + x << "Record: 1" << 0 << quiet
        << QList<int>{2, 3} << true;
    QTest::addRow("deleting the only record leaves the screen empty")
        << QList<int>{5} << "yes click:cmdDelete" << "|" << "No record" << 0 << quiet << none
        << true;
    QTest::addRow("No to Confirm Deletion keeps the record")
        << three << "no click:cmdDelete" << "3|" + w << "Record: 3" << 0 << quiet << three
        << true;
    QTest::addRow("Escape in edit mode cancels the typing")
        << three << "click:cmdEdit type:1:Changed key:Escape" << "1|" + y << "Record: 1" << 0
        << quiet << three << true;
    // The first Escape leaves edit mode, and the screen returns to the first record, code 1; only
    // the second Escape, made in browse mode, hides the screen.
    QTest::addRow("a second Escape closes the screen")
        << three << "click:cmdEdit key:Escape key:Escape" << "1|" + y << "Record: 1" << 0
        << quiet << three << false;
    // Two Search clicks open and close the grid without moving, so the screen still stands on code
    // 3, the last, and Next beeps once.
    QTest::addRow("Search twice closes the grid on the same record")
        << three << "click:cmdSearch click:cmdSearch click:cmdNext" << "3|" + w << "Record: 3"
        << 1 << quiet << three << true;
    // With the grid open, Last goes to the last name, "Item Y" with code 1, which is the third
    // record in name order.
    QTest::addRow("while the grid is open the moves follow name order")
        << three << "click:cmdSearch click:cmdLast" << "1|" + y << "Record: 3" << 0 << quiet
        << three << true;
    // Once a row is chosen, the grid closes and Previous moves in code order again, ending on code
    // 1.
    QTest::addRow("a double-clicked row is chosen and Next follows code order again")
        << three << "click:cmdSearch dbl:1 click:cmdPrevious" << "1|" + y << "Record: 1" << 0
        << quiet << three << true;
    // Home goes to code 1 and End to code 3, whatever the Ctrl moves do between them, so the
    // expected code 2 is one PgUp back from the last.
    QTest::addRow("Home, End and Ctrl with the arrows")
        << three << "key:Home key:Down key:Ctrl+Down key:Ctrl+Up key:End key:PgUp"
        << "2|" + x << "Record: 2" << 0 << quiet << three << true;
    // Ctrl+Shift+Down acts as plain Down: from code 1 it moves one record to code 2.
    QTest::addRow("Ctrl with Shift is no Ctrl")
        << three << "key:Home key:Ctrl+Shift+Down" << "2|" + x << "Record: 2" << 0 << quiet
        << three << true;
    // In edit mode these keys go to the text box: the record stays at code 3, Ctrl+A does not
    // start an Add, and the status stays in edit mode.
    QTest::addRow("arrow keys in edit mode stay in the box")
        << three << "click:cmdEdit key:Up key:Home key:Ctrl+A" << "3|" + w << "Edit record" << 0
        << quiet << three << true;
    // clang-format on
}

// Each row starts from its own fixture, seeded with the row's codes, with the item master open on
// them.
void TestMasters::recordEditor()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, steps);
    MasterFixture fixture;
    fixture.addRows(item, codes);
    QWidget *screen = fixture.open(item);
    // SystemBeep::count() is not reset between rows, so only the beeps made by the steps are
    // counted.
    const int beepsBefore = SystemBeep::count();

    ScreenDriver::run(screen, steps);

    QTEST(shown(screen), "shown");
    QTEST(status(screen), "status");
    QTEST(SystemBeep::count() - beepsBefore, "beeps");
    QTEST(ScreenDriver::takeMessages(), "messages");
    QTEST(fixture.codes(item), "stored");
    QTEST(screen->isVisible(), "open");
    // Only a row with a single Search click may leave the grid showing; after two clicks, or none,
    // the grid must be hidden.
    QVERIFY(screen->findChild<QTableView *>(QStringLiteral("DataGrid1"))->isHidden()
            || steps.count(QLatin1String("cmdSearch")) == 1);
}

// Each refusal keeps the screen in its mode and writes nothing.
void TestMasters::badInput_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    // clang-format off
    QTest::addRow("duplicate code at Add")
        << QList<int>{1, 2} << "click:cmdAdd type:0:2 type:1:Tea click:cmdUpdate"
        << "Item Code 2 is already in use; please choose another." << "Add record";
    QTest::addRow("duplicate code at Edit")
        << QList<int>{1, 2} << "click:cmdEdit type:0:1 click:cmdUpdate"
        << "Item Code 1 is already in use; please choose another." << "Edit record";
    QTest::addRow("empty name")
        << QList<int>{1} << "click:cmdAdd click:cmdUpdate" << "Please enter the Item Name."
        << "Add record";
    QTest::addRow("empty code")
        << QList<int>{1} << "click:cmdAdd type:0: type:1:Tea click:cmdUpdate"
        << "Please enter the Item Code." << "Add record";
    QTest::addRow("text in a number column")
        << QList<int>{1} << "click:cmdAdd type:1:Tea type:2:abc click:cmdUpdate"
        << "Rate must be a number; \"abc\" is not one." << "Add record";
    QTest::addRow("a fraction in a whole-number column")
        << QList<int>{1} << "click:cmdEdit type:3:1.5 click:cmdUpdate"
        << "Sales Tax (0/1) must be a whole number; \"1.5\" is not one." << "Edit record";
    // 40000 lies above 32767, the highest code the screen accepts.
    QTest::addRow("a typed code over 32767")
        << QList<int>{1} << "click:cmdAdd type:0:40000 type:1:Tea click:cmdUpdate"
        << "Item Code must be a whole number from 0 to 32767." << "Add record";
    // With 32767 in use, Add has no next code to propose, so the screen refuses before entering
    // Add mode and its status stays on the single record.
    QTest::addRow("no code left after 32767")
        << QList<int>{32767} << "click:cmdAdd"
        << "Item Code cannot go past 32767: the highest Item Code in use is 32767, so no new "
           "code can be proposed." << "Record: 1";
    // clang-format on
}

void TestMasters::badInput()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, steps);
    MasterFixture fixture;
    fixture.addRows(item, codes);
    QWidget *screen = fixture.open(item);
    // The screen opens on the highest code, which is the last seeded one, so this name shows
    // whether a refused Edit left that record as it was.
    const QString nameBefore = fixture.nameOf(item, codes.last());

    ScreenDriver::run(screen, steps);

    QFETCH(QString, message);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{message});
    QTEST(status(screen), "status");
    // The stored codes match the seeded ones, in order: a refused Add wrote no row and a refused
    // Edit changed no code.
    QCOMPARE(fixture.codes(item), codes);
    QCOMPARE(fixture.nameOf(item, codes.last()), nameBefore);
}

void TestMasters::mastersDiffer_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("code");
    // From code 3, Previous reaches code 2 before Edit, so a screen that returns to the edited
    // record shows 2 and one that goes to the first shows 1.
    const QString cancelEdit = QStringLiteral("click:cmdPrevious click:cmdEdit click:cmdCancel");
    // Each of the five screens gets both rows, named after the screen.
    for (const QString &form : {QStringLiteral("frmItemGroup"),
                                QStringLiteral("frmStation"),
                                QStringLiteral("frmTabMast"),
                                QStringLiteral("frmItemMast"),
                                QStringLiteral("frmCustomer")}) {
        // With codes 1 to 3 seeded, the proposed code is 3 + 1 = 4.
        QTest::addRow("%s: Add proposes the highest code plus one", qPrintable(form))
            << form << "click:cmdAdd"
            << "4";
        // Only the customer screen remembers the edited record; the others go to the first.
        QTest::addRow("%s: Cancel after Edit", qPrintable(form))
            << form << cancelEdit << (form == QLatin1String("frmCustomer") ? "2" : "1");
    }
}

void TestMasters::mastersDiffer()
{
    QFETCH(QString, formName);
    QFETCH(QString, steps);
    MasterFixture fixture;
    fixture.addRows(formName, {1, 2, 3});
    QWidget *screen = fixture.open(formName);

    ScreenDriver::run(screen, steps);

    // Only the code is compared: the part of "code|name" before the first bar.
    QTEST(shown(screen).section(u'|', 0, 0), "code");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

void TestMasters::removedRightStaysRemoved()
{
    MasterFixture fixture;
    fixture.addRows(item, {1, 2});
    QWidget *screen = fixture.open(item);
    ApplyFormRights(screen, QStringLiteral(" 02 05"));
    const auto enabled = [screen](const char *name) {
        return screen->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
    };

    // An Edit, Cancel, Edit, Update round passes through each mode change; the buttons that the
    // rights turned off must still be off afterwards.
    ScreenDriver::run(screen, "click:cmdEdit click:cmdCancel click:cmdEdit click:cmdUpdate");
    QVERIFY(!enabled("cmdAdd"));
    QVERIFY(!enabled("cmdDelete"));
    QVERIFY(!enabled("cmdRefresh"));
    QVERIFY(enabled("cmdEdit") && enabled("cmdSearch") && enabled("cmdNext"));

    // The shortcut is refused too: the screen stays in browse mode on code 1, where Cancel after
    // Edit had put it.
    ScreenDriver::run(screen, "key:Ctrl+A");
    QCOMPARE(status(screen), QStringLiteral("Record: 1"));
}

void TestMasters::itemGroupListStoresTheGroupCode()
{
    MasterFixture fixture;
    Sql::exec(fixture.db(),
              "INSERT INTO itmgrp (gcode, gname) VALUES (10, 'Snacks'), (20, 'Drinks')");
    Sql::exec(fixture.db(), "INSERT INTO itmmast (icode, iname, igroup) VALUES (1, 'Tea', 20)");
    Sql::exec(fixture.db(), "INSERT INTO itmmast (icode, iname, igroup) VALUES (2, 'Vada', 10)");
    QWidget *screen = fixture.open(item);
    auto *list = screen->findChild<QComboBox *>(QStringLiteral("cmbItem"));
    const auto storedGroup = [&fixture](int code) {
        return Sql::scalar(fixture.db(), "SELECT igroup FROM itmmast WHERE icode = ?", {code})
            .toInt();
    };
    QCOMPARE(list->itemText(0), QStringLiteral("Drinks")); // by name
    // The screen opens on the highest code, item 2 Vada, whose group 10 is Snacks.
    QCOMPARE(list->currentText(), QStringLiteral("Snacks"));

    // The stored value is the group's code, 20, not its name.
    ScreenDriver::run(screen, "click:cmdEdit pick:cmbItem:Drinks click:cmdUpdate");
    QCOMPARE(storedGroup(2), 20);

    // Never locked: a pick in browse mode is written when the screen moves on.
    QVERIFY(list->isEnabled());
    // The pick is written to item 2 when First moves away; the list then shows the group of item 1
    // Tea, which is Drinks.
    ScreenDriver::run(screen, "pick:cmbItem:Snacks click:cmdFirst");
    QCOMPARE(storedGroup(2), 10);
    QCOMPARE(list->currentText(), QStringLiteral("Drinks"));

    // The list opens by itself when the focus reaches it.
    screen->findChild<QLineEdit *>(QStringLiteral("txtFields(1)"))->setFocus();
    // Tab from the name box moves the focus to the list; QTRY_VERIFY keeps polling until the popup
    // has appeared.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(list->view()->isVisible());
    list->hidePopup();
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

void TestMasters::modesShowTheirButtons()
{
    MasterFixture fixture;
    fixture.addRows(item, {1});
    QWidget *screen = fixture.open(item);
    const auto shownButtons = [screen] {
        QStringList names;
        for (const char *name : {"cmdAdd",
                                 "cmdEdit",
                                 "cmdUpdate",
                                 "cmdCancel",
                                 "cmdDelete",
                                 "cmdRefresh",
                                 "cmdSearch",
                                 "cmdClose"}) {
            if (!screen->findChild<QPushButton *>(QLatin1String(name))->isHidden())
                names << QLatin1String(name);
        }
        return names;
    };
    const auto box = [screen](int index) {
        return screen->findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(index));
    };
    // In browse mode the focus starts on Add.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAdd"));
    QCOMPARE(shownButtons(),
             QStringList({"cmdAdd", "cmdEdit", "cmdDelete", "cmdRefresh", "cmdSearch", "cmdClose"}));
    QVERIFY(box(1)->isReadOnly());
    QCOMPARE(box(1)->maxLength(), 50); // iname VARCHAR(50)

    // Edit swaps the set: only Update and Cancel show, both boxes become writable, Exit and Next
    // are disabled, and the focus goes to the name box.
    ScreenDriver::run(screen, "click:cmdEdit");
    QCOMPARE(shownButtons(), QStringList({"cmdUpdate", "cmdCancel"}));
    QVERIFY(!box(1)->isReadOnly() && !box(0)->isReadOnly());
    QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("cmdExit"))->isEnabled());
    QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("cmdNext"))->isEnabled());
    QCOMPARE(QApplication::focusWidget(), box(1));
}

// At the size it opens at in the main window, the screen makes room for the grid's rows.
void TestMasters::lookupGridShowsCaptionsAndRows()
{
    QMdiArea area; // outlives the fixture, which deletes its screens
    area.resize(1000, 700);
    MasterFixture fixture;
    // Twelve groups give more rows than the eight the grid must have room for.
    fixture.addRows(QStringLiteral("frmItemGroup"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    QMdiSubWindow *frame = area.addSubWindow(fixture.open(QStringLiteral("frmItemGroup")));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // adjustSize fits the sub-window to the screen inside it before the grid is opened.
    frame->adjustSize();
    QWidget *screen = frame->widget();

    ScreenDriver::run(screen, "click:cmdSearch");

    auto *grid = screen->findChild<QTableView *>(QStringLiteral("DataGrid1"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Group Name"));
    // The grid must be at least eight default row heights tall; on failure, the message gives its
    // actual height.
    QVERIFY2(grid->height() >= 8 * grid->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(grid->height())));
    // Opening the grid also moves the focus into it.
    QVERIFY(grid->hasFocus());
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

QTEST_MAIN(TestMasters)
#include "tst_masters.moc"

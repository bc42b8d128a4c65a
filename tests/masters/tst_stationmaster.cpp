/*
 * Checks the station master: which printer addresses and paper widths it stores or refuses, that a
 * station named by an item group can neither be deleted nor given a new code, and how the item
 * group screen stores its station choice. Each test seeds stations with SQL at a paper width of
 * 80, opens a screen through MasterFixture, and compares the station table read back as
 * "code|name|printer|paper" strings. Dialogs::pendingAnswers shows whether a queued yes was taken
 * by a question.
 */
#include "Dialogs.h"
#include "MasterFixture.h"
#include "ScreenDriver.h"
#include "Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

const QString stations = QStringLiteral("frmStation");
const QString groups = QStringLiteral("frmItemGroup");

// Every station as "code|name|printer|paper", in code order.
QStringList storedStations(const QSqlDatabase &db)
{
    QSqlQuery rows = Sql::exec(db,
                               "SELECT scode, sname, printer, paper FROM station ORDER BY scode");
    QStringList stored;
    while (rows.next()) {
        QStringList values;
        // All four columns are turned into text, so an empty printer shows as nothing between two
        // bars, as in "2|Bar||80".
        for (int column = 0; column < 4; ++column)
            values << rows.value(column).toString();
        stored << values.join(u'|');
    }
    return stored;
}

void addStation(const QSqlDatabase &db, int code, const QString &name, const QString &printer)
{
    // Paper is always seeded as 80; the printer text goes in as given, including an empty one.
    Sql::exec(db,
              "INSERT INTO station (scode, sname, printer, paper) VALUES (?, ?, ?, 80)",
              {code, name, printer});
}

QString status(QWidget *screen)
{
    return screen->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

} // namespace

class TestStationMaster : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void addsAStation_data();
    void addsAStation();
    void refusedStationIsNotWritten_data();
    void refusedStationIsNotWritten();
    void itemGroupStoresItsStation();
    void stationNamedByAGroup_data();
    void stationNamedByAGroup();
};

void TestStationMaster::addsAStation_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("stored");
    // clang-format off
    QTest::addRow("network printer on 58 mm paper")
        << "type:1:Grill type:2:192.168.1.50:9100 type:3:58" << "2|Grill|192.168.1.50:9100|58";
    // Paper is not typed, so the 80 already in the box is stored.
    QTest::addRow("device file, paper left to its 80")
        << "type:1:Bar type:2:/dev/usb/lp0" << "2|Bar|/dev/usb/lp0|80";
    // An empty printer is accepted and stored empty.
    QTest::addRow("no printer yet: its tickets wait")
        << "type:1:Tandoor type:3:80" << "2|Tandoor||80";
    QTest::addRow("CUPS queue") << "type:1:Bar type:2:cups:Bar" << "2|Bar|cups:Bar|80";
    // clang-format on
}

void TestStationMaster::addsAStation()
{
    QFETCH(QString, steps);
    MasterFixture fixture;
    addStation(fixture.db(), 1, "Kitchen", "kitchen:9100");
    QWidget *screen = fixture.open(stations);

    // Each row's typing is framed by Add and Update, so the steps name only the boxes.
    ScreenDriver::run(screen, "click:cmdAdd " + steps + " click:cmdUpdate");

    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    // Code 2 is the second record, hence "Record: 2".
    QCOMPARE(status(screen), QStringLiteral("Record: 2"));
    QFETCH(QString, stored);
    QCOMPARE(storedStations(fixture.db()), QStringList({"1|Kitchen|kitchen:9100|80", stored}));
}

// The refusal names the field and what to type, the box is to be mended, nothing is written.
void TestStationMaster::refusedStationIsNotWritten_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("status");
    // This hint is appended to each printer-address refusal below.
    const QString address = "Give host:port (192.168.1.50:9100), a device file (/dev/usb/lp0) or "
                            "cups:QUEUE.";
    // clang-format off
    QTest::addRow("a printer with a blank, at Add")
        << "click:cmdAdd type:1:Grill type:2:grill_printer click:cmdUpdate"
        << "Printer: \"grill printer\" is not a printer address. " + address << "txtFields(2)"
        << "Add record";
    // 99999 is above 65535, the highest port accepted.
    QTest::addRow("a port out of range, at Edit")
        << "click:cmdEdit type:2:kitchen:99999 click:cmdUpdate"
        << "Printer: The port in \"kitchen:99999\" must be a number from 1 to 65535."
        << "txtFields(2)" << "Edit record";
    // Only 58 and 80 are accepted as paper widths.
    QTest::addRow("paper of 60 mm")
        << "click:cmdEdit type:3:60 click:cmdUpdate"
        << "Paper (mm): type 58 or 80, the width of the printer's paper roll in millimetres; "
           "\"60\" is neither." << "txtFields(3)" << "Edit record";
    QTest::addRow("paper that is no number")
        << "click:cmdAdd type:1:Grill type:3:wide click:cmdUpdate"
        << "Paper (mm) must be a whole number; \"wide\" is not one." << "txtFields(3)"
        << "Add record";
    // clang-format on
}

void TestStationMaster::refusedStationIsNotWritten()
{
    QFETCH(QString, steps);
    MasterFixture fixture;
    addStation(fixture.db(), 1, "Kitchen", "kitchen:9100");
    QWidget *screen = fixture.open(stations);
    const QStringList before = storedStations(fixture.db());

    ScreenDriver::run(screen, steps);

    QFETCH(QString, message);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{message});
    // The focus is left on the box that needs correcting.
    QTEST(QApplication::focusWidget()->objectName(), "focus");
    QTEST(status(screen), "status");
    QCOMPARE(storedStations(fixture.db()), before);
    // Cancel leaves nothing behind either.
    ScreenDriver::run(screen, "click:cmdCancel click:cmdLast");
    QCOMPARE(storedStations(fixture.db()), before);
}

void TestStationMaster::itemGroupStoresItsStation()
{
    MasterFixture fixture;
    addStation(fixture.db(), 1, "Kitchen", "kitchen:9100");
    addStation(fixture.db(), 2, "Bar", "");
    // Starters names station 1; Drinks is given none.
    Sql::exec(fixture.db(), "INSERT INTO itmgrp (gcode, gname, station) VALUES (10, 'Starters', 1)");
    Sql::exec(fixture.db(), "INSERT INTO itmgrp (gcode, gname) VALUES (20, 'Drinks')");
    QWidget *screen = fixture.open(groups);
    auto *list = screen->findChild<QComboBox *>(QStringLiteral("cmbStation"));
    const auto storedStation = [&fixture](int code) {
        return Sql::scalar(fixture.db(), "SELECT station FROM itmgrp WHERE gcode = ?", {code});
    };
    // A blank first choice for none, then the stations by name.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(0), QString());
    QCOMPARE(list->itemText(1), QStringLiteral("Bar"));
    QCOMPARE(list->currentIndex(), 0); // Drinks goes to no station

    // Picking Bar stores station code 2 for Drinks, group 20.
    ScreenDriver::run(screen, "click:cmdEdit pick:cmbStation:Bar click:cmdUpdate");
    QCOMPARE(storedStation(20).toInt(), 2);

    // First reaches Starters, whose station 1 shows as Kitchen.
    ScreenDriver::run(screen, "click:cmdFirst");
    QCOMPARE(list->currentText(), QStringLiteral("Kitchen"));
    // Picking the blank choice stores station 0.
    ScreenDriver::run(screen, "click:cmdEdit pick:cmbStation: click:cmdUpdate");
    QCOMPARE(storedStation(10), QVariant(0));

    // A new group left alone goes to no station: 0, not nothing.
    ScreenDriver::run(screen, "click:cmdAdd");
    // Add resets the list to the blank choice; the new group gets code 21, one above the highest,
    // 20.
    QCOMPARE(list->currentIndex(), 0);
    ScreenDriver::run(screen, "type:1:Sweets click:cmdUpdate");
    QCOMPARE(storedStation(21), QVariant(0));
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

// Kitchen (1) is named by the group Starters; Bar (2), the record the screen opens on, by none.
void TestStationMaster::stationNamedByAGroup_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("unasked"); // queued answers left: questions never asked
    const QStringList both{"1|Kitchen|kitchen:9100|80", "2|Bar||80"};
    // clang-format off
    QTest::addRow("a named station is not deleted, and no question is asked")
        << "click:cmdFirst yes click:cmdDelete"
        << "Station Kitchen is used by item group Starters." << both << 1;
    // Changing the code of a named station is refused, so both rows stay as seeded.
    QTest::addRow("a named station keeps its code")
        << "click:cmdFirst click:cmdEdit type:0:5 click:cmdUpdate"
        << "Station Kitchen is used by item group Starters, so its code cannot change." << both
        << 0;
    // Only the code is held: a new name is stored on the same code 1.
    QTest::addRow("a named station may change its name")
        << "click:cmdFirst click:cmdEdit type:1:Hot_Kitchen click:cmdUpdate" << ""
        << QStringList{"1|Hot Kitchen|kitchen:9100|80", "2|Bar||80"} << 0;
    // Bar is the record the screen opens on, so the queued yes confirms its deletion.
    QTest::addRow("a station named by none is deleted")
        << "yes click:cmdDelete" << "" << QStringList{"1|Kitchen|kitchen:9100|80"} << 0;
    // Nothing names Bar, so its move from code 2 to 5 goes through.
    QTest::addRow("a station named by none changes its code")
        << "click:cmdEdit type:0:5 click:cmdUpdate" << ""
        << QStringList{"1|Kitchen|kitchen:9100|80", "5|Bar||80"} << 0;
    // clang-format on
}

void TestStationMaster::stationNamedByAGroup()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);
    MasterFixture fixture;
    addStation(fixture.db(), 1, "Kitchen", "kitchen:9100");
    addStation(fixture.db(), 2, "Bar", "");
    Sql::exec(fixture.db(), "INSERT INTO itmgrp (gcode, gname, station) VALUES (10, 'Starters', 1)");
    QWidget *screen = fixture.open(stations);

    ScreenDriver::run(screen, steps);

    // An empty expected message means the steps must raise no message at all.
    QCOMPARE(ScreenDriver::takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(storedStations(fixture.db()), "stored");
    // In the first row, the refusal comes before any confirmation, so its queued yes is never used
    // and counts as 1.
    QTEST(Dialogs::pendingAnswers(), "unasked");
}

QTEST_MAIN(TestStationMaster)
#include "tst_stationmaster.moc"

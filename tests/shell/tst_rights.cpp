/*
 * Checks how the menu table and the rights strings decide what a user may use: the code each menu
 * item carries, that no code is shared, where later items stand, how MenuRights turns module
 * rights into one flag per menu entry, how MayOpenScreen judges a screen, and how ApplyFormRights
 * enables a screen's buttons from user rights. The helpers pair MenuTable::entries() with the
 * flags by index, so they rely on MenuRights returning its list in entry order. The screen test
 * sets rights in the AppState singleton and clears them after each row.
 */
#include "AppState.h"
#include "FormRights.h"
#include "MenuTable.h"
#include "ScreenRights.h"

#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

// The captions the module rights enable among the items that carry a code.
QSet<QString> enabledRestricted(const QString &moduleRights)
{
    QSet<QString> enabled;
    // The flags line up with MenuTable::entries() by position, so flags[i] is the state of
    // entries[i]; that is why the loop walks indexes.
    const QList<bool> flags = MenuRights(moduleRights);
    const QList<MenuEntry> &entries = MenuTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Items with no code are left out, so the set holds only what rights can switch on; with
        // "00 06 07" it is exactly the three captions named in menuRights_data.
        if (!entries[i].code.isEmpty() && flags[i])
            enabled << entries[i].caption;
    }
    return enabled;
}

// Every item that carries a code: what a super user's " SU" is expected to enable.
QSet<QString> allRestricted()
{
    QSet<QString> all;
    for (const MenuEntry &entry : MenuTable::entries()) {
        if (!entry.code.isEmpty())
            all << entry.caption;
    }
    return all;
}

} // namespace

class TestRights : public QObject
{
    Q_OBJECT
private slots:
    void codesFollowFromThePlaces_data();
    void codesFollowFromThePlaces();
    void everyCodeOpensOneItem();
    void laterItemsStandWhereTheyBelong();
    void mayOpenScreen_data();
    void mayOpenScreen();
    void menuRights_data();
    void menuRights();
    void unrestrictedItemsStayEnabled();
    void formRights_data();
    void formRights();
};

// One row per menu item, by caption, with the code it must carry; an empty code means no right is
// needed. Station Master takes 37 rather than a place in the run, so Table Master keeps 02.
void TestRights::codesFollowFromThePlaces_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("code");
    const QList<std::pair<const char *, const char *>> codes = {
        {"&Company Master", "00"},
        {"Itm Group Master", "01"},
        {"Station Master", "37"}, // added later amid the File items: a code of its own
        {"Table Master", "02"},
        {"Customer Master", "04"},
        {"Transaction Entries", "06"},
        {"Receipt Entry", "08"},
        {"E&xit", ""},
        {"&Logout", ""},
        {"&Change Colour", "12"},
        {"&System Parameter", "14"},
        {"Export to Tally", "17"},
        {"&Backup Data File", ""}, // added later: no code, and none moved
        {"Daily Sale", "18"},
        {"Debtor Report", "21"},
        {"Table wise Summary", "24"},
        {"Date wise Chart", "28"},
        {"Invoice Pirnt Report", "34"},
        {"Table wise Bill", "36"},
        {"&Casacade", ""},
        {"&About", ""},
    };
    // The caption names the row, so a failure says which item's code is wrong.
    for (const auto &[caption, code] : codes)
        QTest::addRow("%s", caption) << caption << code;
}

void TestRights::codesFollowFromThePlaces()
{
    QFETCH(QString, caption);
    QFETCH(QString, code);
    const QList<MenuEntry> &entries = MenuTable::entries();
    // Only the first entry with the caption is looked at; a caption missing from the table fails
    // the QVERIFY before found is read.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry &e) {
        return e.caption == caption;
    });
    QVERIFY(found != entries.end());
    QCOMPARE(found->code, code);
}

void TestRights::everyCodeOpensOneItem()
{
    QSet<QString> seen;
    for (const MenuEntry &entry : MenuTable::entries()) {
        if (entry.code.isEmpty())
            continue;
        QVERIFY2(!seen.contains(entry.code), qPrintable(entry.code + u' ' + entry.caption));
        seen << entry.code;
    }
}

void TestRights::laterItemsStandWhereTheyBelong()
{
    QStringList file;
    QString lastHouseKeeping;
    // Separators are skipped so the first five File captions compare in order, which puts Station
    // Master right after Itm Group Master.
    for (const MenuEntry &entry : MenuTable::entries()) {
        if (entry.menu == MenuEntry::Menu::File && !entry.isSeparator())
            file << entry.caption;
        // Overwritten for each HouseKeeping entry, so it ends as the last one in table order.
        if (entry.menu == MenuEntry::Menu::HouseKeeping)
            lastHouseKeeping = entry.caption;
    }
    QCOMPARE(file.mid(0, 5),
             QStringList({"&Company Master",
                          "Itm Group Master",
                          "Station Master",
                          "Table Master",
                          "Item Master"}));
    QCOMPARE(lastHouseKeeping, QStringLiteral("&Backup Data File"));
}

void TestRights::mayOpenScreen_data()
{
    QTest::addColumn<QString>("moduleRights");
    QTest::addColumn<bool>("mayOpen");
    // User rights stay " 01" in every row; only the module rights change, and only rights holding
    // Station Master's 37, or SU, open frmStation.
    QTest::addRow("super user") << " SU" << true;
    QTest::addRow("its own code") << " 01 37" << true;
    QTest::addRow("the item group's code is not enough") << " 01 02" << false;
}

void TestRights::mayOpenScreen()
{
    QFETCH(QString, moduleRights);
    // MayOpenScreen reads the rights from the AppState singleton, so they are set there and
    // cleared after the check.
    AppState::instance().ModuleRights = moduleRights;
    AppState::instance().UserRights = QStringLiteral(" 01");
    QTEST(MayOpenScreen(QStringLiteral("frmStation")), "mayOpen");
    AppState::instance().ModuleRights.clear();
    AppState::instance().UserRights.clear();
}

void TestRights::menuRights_data()
{
    // Codes are two digits, with or without a blank between them. Worked case: "1213" is read as
    // 12 and 13, enabling Change Colour and User Master, never the 21 starting at its second
    // digit. SU counts only with its leading blank.
    QTest::addColumn<QString>("moduleRights");
    QTest::addColumn<QSet<QString>>("enabled");
    QTest::addRow("three codes between blanks")
        << "00 06 07"
        << QSet<QString>{"&Company Master", "Transaction Entries", "Bill Corrections"};
    // Codes written without blanks are read two digits at a time, never across two codes.
    QTest::addRow("1213 holds 12 and 13, not 21")
        << "1213" << QSet<QString>{"&Change Colour", "&User Master"};
    QTest::addRow("2131 holds 21 and 31, not 13")
        << "2131" << QSet<QString>{"Debtor Report", "Deleted/Modified Bills"};
    QTest::addRow("super user") << " SU" << allRestricted();
    QTest::addRow("SU without its blank") << "SU" << QSet<QString>{};
    QTest::addRow("empty") << "" << QSet<QString>{};
    QTest::addRow("a later item's own code") << " 37" << QSet<QString>{"Station Master"};
    QTest::addRow("export items follow their codes")
        << " 16 17" << QSet<QString>{"Export to Ledgra", "Export to Tally"};
    QTest::addRow("separator codes enable nothing, not even across two of them")
        << "05092327" << QSet<QString>{};
}

void TestRights::menuRights()
{
    QFETCH(QString, moduleRights);
    QFETCH(QSet<QString>, enabled);
    QCOMPARE(enabledRestricted(moduleRights), enabled);
}

void TestRights::unrestrictedItemsStayEnabled()
{
    // With an empty rights string, each item without a code, separators aside, must still be
    // enabled.
    const QList<bool> flags = MenuRights(QString());
    const QList<MenuEntry> &entries = MenuTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].code.isEmpty() && !entries[i].isSeparator())
            QVERIFY2(flags[i], qPrintable(entries[i].caption));
    }
}

void TestRights::formRights_data()
{
    // Worked case: " 0105" is read as 01 and 05 after its blank, enabling cmdAdd and cmdSearch, as
    // " 02 05" enables cmdEdit and cmdSearch. On Item Master cmdDelRow stays enabled in every row,
    // even when "02" grants nothing; on Bill Correction " 01 02" leaves it off.
    QTest::addColumn<QString>("userRights");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("enabled");
    const QStringList all
        = {"cmdAdd", "cmdEdit", "cmdDelete", "cmdRefresh", "cmdSearch", "cmdDelRow"};
    QTest::addRow("edit and search")
        << " 02 05"
        << "Item Master" << QStringList{"cmdEdit", "cmdSearch", "cmdDelRow"};
    QTest::addRow("02 without its blank grants nothing")
        << "02"
        << "Item Master" << QStringList{"cmdDelRow"};
    QTest::addRow("super user") << " SU"
                                << "Bill Correction" << all;
    QTest::addRow("codes run together after their blank")
        << " 0105"
        << "Item Master" << QStringList{"cmdAdd", "cmdSearch", "cmdDelRow"};
    QTest::addRow("bill correction loses its line delete")
        << " 01 02"
        << "Bill Correction" << QStringList{"cmdAdd", "cmdEdit"};
}

void TestRights::formRights()
{
    QFETCH(QString, userRights);
    QFETCH(QString, caption);
    QFETCH(QStringList, enabled);
    // ApplyFormRights gets only the widget and the rights, so the window title is what tells Item
    // Master from Bill Correction; the buttons are found by object name.
    QWidget screen;
    screen.setWindowTitle(caption);
    const QStringList names
        = {"cmdAdd", "cmdEdit", "cmdDelete", "cmdRefresh", "cmdSearch", "cmdDelRow"};
    for (const QString &name : names)
        (new QPushButton(name, &screen))->setObjectName(name);
    ApplyFormRights(&screen, userRights);
    for (const QString &name : names)
        QCOMPARE(screen.findChild<QPushButton *>(name)->isEnabled(), enabled.contains(name));
}

QTEST_MAIN(TestRights)
#include "tst_rights.moc"

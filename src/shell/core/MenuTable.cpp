#include "MenuTable.h"

#include "Rights.h"

#include <algorithm>

namespace {

using Menu = MenuEntry::Menu;
using Command = MenuEntry::Command;

constexpr int lastRestrictedFilePosition = 9; // Exit and Logout are always there

class TableBuilder
{
public:
    void menu(Menu menu)
    {
        m_menu = menu;
        m_position = 0;
    }
    MenuEntry &add(const QString &caption, Command command, const QString &formName = QString())
    {
        MenuEntry entry;
        entry.menu = m_menu;
        entry.position = m_position++;
        entry.caption = caption;
        entry.command = command;
        entry.formName = formName;
        m_entries.append(entry);
        return m_entries.last();
    }
    void screen(const QString &caption, const QString &formName, const QKeySequence &keys = {})
    {
        add(caption, Command::OpenScreen, formName).shortcut = keys;
    }
    void separator() { add(QStringLiteral("-"), Command::Separator); }
    QList<MenuEntry> take() { return std::move(m_entries); }

private:
    Menu m_menu = Menu::File;
    int m_position = 0;
    QList<MenuEntry> m_entries;
};

void addFile(TableBuilder &t)
{
    t.menu(Menu::File);
    t.screen(QStringLiteral("&Company Master"), QStringLiteral("frmCompany"));
    t.screen(QStringLiteral("Itm Group Master"), QStringLiteral("frmItemGroup"));
    t.screen(QStringLiteral("Table Master"), QStringLiteral("frmTabMast"));
    t.screen(QStringLiteral("Item Master"), QStringLiteral("frmItemMast"));
    t.screen(QStringLiteral("Customer Master"), QStringLiteral("frmCustomer"));
    t.separator();
    t.screen(QStringLiteral("Transaction Entries"),
             QStringLiteral("frmTrans"),
             Qt::CTRL | Qt::Key_T);
    t.screen(QStringLiteral("Bill Corrections"), QStringLiteral("frmBill"), Qt::CTRL | Qt::Key_B);
    t.screen(QStringLiteral("Receipt Entry"), QStringLiteral("frmRcpt1"), Qt::CTRL | Qt::Key_R);
    t.separator();
    t.add(QStringLiteral("E&xit"), Command::Exit).shortcut = Qt::CTRL | Qt::Key_Q;
    t.add(QStringLiteral("&Logout"), Command::Logout).shortcut = Qt::CTRL | Qt::Key_L;
}

void addHouseKeeping(TableBuilder &t)
{
    t.menu(Menu::HouseKeeping);
    t.screen(QStringLiteral("&Change Colour"), QStringLiteral("frmColor"));
    t.screen(QStringLiteral("&User Master"), QStringLiteral("frmUser"));
    t.screen(QStringLiteral("&System Parameter"), QStringLiteral("frmSyspara"));
    t.screen(QStringLiteral("Document Designer"), QStringLiteral("frmDesg"));
    t.screen(QStringLiteral("Export to Ledgra"), QStringLiteral("frmExportLedgra"));
    t.screen(QStringLiteral("Export to Tally"), QStringLiteral("frmExportTally"));
}

void addReports(TableBuilder &t)
{
    t.menu(Menu::Reports);
    t.screen(QStringLiteral("Daily Sale"), QStringLiteral("frmDailyRep"));
    t.screen(QStringLiteral("Table wise Sale"), QStringLiteral("frmTableRep"));
    t.screen(QStringLiteral("Item wise Sale"), QStringLiteral("frmItemRep"));
    t.screen(QStringLiteral("Debtor Report"), QStringLiteral("frmDebtRep"));
    t.screen(QStringLiteral("Outstanding Bills"), QStringLiteral("frmOutsBills"));
    t.separator();
    t.screen(QStringLiteral("Table wise Summary"), QStringLiteral("frmTableSumm"));
    t.screen(QStringLiteral("Item wise Summary"), QStringLiteral("frmItemSumm"));
    t.screen(QStringLiteral("Date wise Summary"), QStringLiteral("frmDateSumm"));
    t.separator();
    t.screen(QStringLiteral("Date wise Chart"), QStringLiteral("frmDateChart"));
    t.screen(QStringLiteral("Week Day wise Sale"), QStringLiteral("frmDaySumm"));
    t.screen(QStringLiteral("Week Day wise Chart"), QStringLiteral("frmDayChart"));
    t.screen(QStringLiteral("Deleted/Modified Bills"), QStringLiteral("frmDelRep"));
    t.screen(QStringLiteral("Daily Sale Report with Modified"), QStringLiteral("frmDailyModiRep"));
    t.separator();
    t.screen(QStringLiteral("Invoice Pirnt Report"), QStringLiteral("frmInvRep"));
    t.screen(QStringLiteral("Discount Report"), QStringLiteral("frmDiscRep"));
    t.screen(QStringLiteral("Table wise Bill"), QStringLiteral("frmTableBRep"));
}

void addWindow(TableBuilder &t)
{
    t.menu(Menu::Window);
    t.add(QStringLiteral("&Casacade"), Command::Cascade);
    t.add(QStringLiteral("&Tile Horizontal"), Command::TileHorizontal);
    t.add(QStringLiteral("&Tile Vertical"), Command::TileVertical);
    t.add(QStringLiteral("&Information Window"), Command::Nothing);
    t.screen(QStringLiteral("&About"), QStringLiteral("frmAbout"));
}

int lastPosition(const QList<MenuEntry> &entries, Menu menu)
{
    int last = -1;
    for (const MenuEntry &entry : entries) {
        if (entry.menu == menu)
            last = std::max(last, entry.position);
    }
    return last;
}

// Counted from the sizes of the menus themselves, as the codes were first handed out.
QString codeFor(Menu menu, int position, int lastFile, int lastHouseKeeping)
{
    int number = -1;
    switch (menu) {
    case Menu::File:
        number = position <= lastRestrictedFilePosition ? position : -1;
        break;
    case Menu::HouseKeeping:
        number = lastFile + 1 + position;
        break;
    case Menu::Reports:
        number = lastFile + lastHouseKeeping + 2 + position;
        break;
    case Menu::Window:
        break;
    }
    return number < 0 ? QString() : QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// An item added after the codes were handed out, and the screen it follows in its menu (none:
// it ends the menu).
struct LaterEntry
{
    MenuEntry entry;
    QString after;
};

// Items added after the codes were handed out. They leave the others' places and codes alone:
// the codes that follow from the places are those the users' stored rights hold, and an item
// counted in would move every code after it. One that needs a right carries a code of its own,
// above every code the places give (the last report's is 36).
QList<LaterEntry> laterEntries(int lastHouseKeeping)
{
    MenuEntry backup;
    backup.menu = Menu::HouseKeeping;
    backup.position = lastHouseKeeping + 1;
    backup.caption = QStringLiteral("&Backup Data File");
    backup.command = Command::OpenScreen;
    backup.formName = QStringLiteral("frmBackup");

    MenuEntry station;
    station.menu = Menu::File;
    station.position = -1; // in the middle of the File menu, counted in no place
    station.caption = QStringLiteral("Station Master");
    station.command = Command::OpenScreen;
    station.formName = QStringLiteral("frmStation");
    station.code = QStringLiteral("37");
    return {{backup, {}}, {station, QStringLiteral("frmItemGroup")}};
}

QList<MenuEntry> buildTable()
{
    TableBuilder builder;
    addFile(builder);
    addHouseKeeping(builder);
    addReports(builder);
    addWindow(builder);
    QList<MenuEntry> entries = builder.take();
    const int lastFile = lastPosition(entries, Menu::File);
    const int lastHouseKeeping = lastPosition(entries, Menu::HouseKeeping);
    for (MenuEntry &entry : entries) {
        const bool privileged = entry.formName == QLatin1String("frmSyspara")
                                || entry.formName.startsWith(QLatin1String("frmExport"));
        entry.superUserOnly = privileged;
        if (!entry.isSeparator())
            entry.code = codeFor(entry.menu, entry.position, lastFile, lastHouseKeeping);
    }
    // Each menu's entries stay together, in menu order.
    for (const auto &[later, previous] : laterEntries(lastHouseKeeping)) {
        auto place = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry &e) {
            return previous.isEmpty() ? e.menu > later.menu : e.formName == previous;
        });
        if (!previous.isEmpty() && place != entries.end())
            ++place;
        entries.insert(place, later);
    }
    return entries;
}

} // namespace

namespace MenuTable {

const QList<MenuEntry> &entries()
{
    static const QList<MenuEntry> table = buildTable();
    return table;
}

QString menuCaption(Menu menu)
{
    switch (menu) {
    case Menu::File:
        return QStringLiteral("&File");
    case Menu::HouseKeeping:
        return QStringLiteral("&House Keeping");
    case Menu::Reports:
        return QStringLiteral("&Reports");
    case Menu::Window:
        break;
    }
    return QStringLiteral("&Window");
}

QString code(Menu menu, int position)
{
    for (const MenuEntry &entry : entries()) {
        if (entry.menu == menu && entry.position == position)
            return entry.code;
    }
    return QString();
}

} // namespace MenuTable

QList<bool> MenuRights(const QString &moduleRights)
{
    const bool superUser = HasRight(moduleRights, QStringLiteral(" SU"));
    QList<bool> enabled;
    for (const MenuEntry &entry : MenuTable::entries())
        enabled.append(entry.code.isEmpty() || superUser || HasRight(moduleRights, entry.code));
    return enabled;
}

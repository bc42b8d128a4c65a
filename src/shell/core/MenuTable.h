#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The main window's menus as data: caption, shortcut, what the item does, and the module-rights
// code that follows from the item's place.
struct MenuEntry
{
    enum class Menu { File, HouseKeeping, Reports, Window };
    enum class Command {
        Separator,
        OpenScreen,
        Exit,
        Logout,
        Cascade,
        TileHorizontal,
        TileVertical,
        Nothing
    };

    Menu menu = Menu::File;
    int position = 0; // within its menu, from 0, as the codes were counted; -1: added amid them
    QString caption;
    Command command = Command::Nothing;
    QString formName;           // OpenScreen only
    QKeySequence shortcut;      //
    bool superUserOnly = false; // opens only when the user rights hold " SU"
    bool hidden = false;        // present (and under the rights) but not shown
    QString code;               // module-rights code; empty: never restricted

    bool isSeparator() const { return command == Command::Separator; }
};

namespace MenuTable {

const QList<MenuEntry> &entries();
QString menuCaption(MenuEntry::Menu menu);

// The code of an item by its place: File position p is p (only positions 0 to 9 carry one),
// House Keeping p is (highest File position + 1) + p, Reports p is (highest File position +
// highest House Keeping position + 2) + p; written with two digits.
QString code(MenuEntry::Menu menu, int position);

} // namespace MenuTable

// Which entries the module rights enable, one flag per entry of MenuTable::entries(): an item
// with a code is enabled by " SU" or by its code found anywhere in the text.
QList<bool> MenuRights(const QString &moduleRights);

#include "ScreenRights.h"

#include "AppState.h"
#include "MenuTable.h"
#include "Rights.h"

bool MayOpenScreen(const QString &formName)
{
    const AppState &state = AppState::instance();
    const QList<MenuEntry> &entries = MenuTable::entries();
    const QList<bool> enabled = MenuRights(state.ModuleRights);
    for (int index = 0; index < entries.size(); ++index) {
        const MenuEntry &entry = entries.at(index);
        if (entry.command != MenuEntry::Command::OpenScreen || entry.formName != formName)
            continue;
        return enabled.at(index)
               && (!entry.superUserOnly || HasRight(state.UserRights, QStringLiteral(" SU")));
    }
    return false;
}

#include "MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MainMenus::MainMenus(QMenuBar *bar)
    : QObject(bar)
{
    QMenu *menu = nullptr;
    MenuEntry::Menu current{};
    for (const MenuEntry &entry : MenuTable::entries()) {
        if (!menu || entry.menu != current) {
            current = entry.menu;
            menu = bar->addMenu(MenuTable::menuCaption(entry.menu));
        }
        if (entry.isSeparator()) {
            m_actions.append(menu->addSeparator());
            continue;
        }
        QAction *action = menu->addAction(entry.caption);
        action->setShortcut(entry.shortcut);
        action->setVisible(!entry.hidden);
        if (!entry.formName.isEmpty())
            action->setObjectName(QStringLiteral("mnu") + entry.formName);
        connect(action, &QAction::triggered, this, [this, entry] { emit chosen(entry); });
        m_actions.append(action);
    }
}

void MainMenus::applyRights(const QString &moduleRights)
{
    const QList<bool> enabled = MenuRights(moduleRights);
    const QList<MenuEntry> &entries = MenuTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isSeparator())
            m_actions[i]->setEnabled(enabled[i]);
    }
}

QAction *MainMenus::action(const QString &caption) const
{
    const QList<MenuEntry> &entries = MenuTable::entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isSeparator() && entries[i].caption == caption)
            return m_actions[i];
    }
    return nullptr;
}

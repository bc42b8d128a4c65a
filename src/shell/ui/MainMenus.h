#pragma once

#include "MenuTable.h"

#include <QList>
#include <QObject>

class QAction;
class QMenuBar;

// The four menus of the main window, built from MenuTable: one action per entry, enabled by
// the module rights.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainMenus(QMenuBar *bar);

    // MenuRights: every File, House Keeping and Reports item set from the module rights.
    void applyRights(const QString &moduleRights);

    // The action of the entry with that caption (separators have none); nullptr when none.
    QAction *action(const QString &caption) const;

signals:
    void chosen(const MenuEntry &entry);

private:
    QList<QAction *> m_actions; // parallel to MenuTable::entries()
};

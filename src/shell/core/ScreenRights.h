#pragma once

#include <QString>

// Whether the signed-in user may open a screen as the main window's menus allow it: its menu
// item enabled by the module rights (" SU" passes), and for the super user's items " SU" in the
// user rights too. A screen that no menu item opens is refused. For the ways into a screen that
// pass by the menus: a report's drill-down, the command-line tools.
bool MayOpenScreen(const QString &formName);

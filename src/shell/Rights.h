#pragma once

#include <QString>

class QWidget;

// Rights are plain texts of short codes tested by substring search; " SU" makes a super user.
bool HasRight(const QString &rights, const QString &code);

// Disables the record commands (cmdAdd, cmdEdit, cmdDelete, cmdRefresh, cmdSearch, and the bill
// correction's cmdDelRow) that the signed-in user's rights do not grant. Only the enabled state
// changes, and nothing is enabled again.
void ApplyFormRights(QWidget *screen);
void ApplyFormRights(QWidget *screen, const QString &userRights);

#pragma once

#include "Rights.h"

class QWidget;

// Disables the record commands (cmdAdd, cmdEdit, cmdDelete, cmdRefresh, cmdSearch, and the bill
// correction's cmdDelRow) that the signed-in user's rights do not grant. Only the enabled state
// changes, and nothing is enabled again.
void ApplyFormRights(QWidget *screen);
void ApplyFormRights(QWidget *screen, const QString &userRights);

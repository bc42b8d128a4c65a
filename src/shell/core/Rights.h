#pragma once

#include <QString>

// Rights are plain texts of short codes. A two-digit code (a menu item's, a record command's)
// is matched whole: the text is read as runs of digits, each run as two-digit codes from its
// start, so "1213" holds 12 and 13 but not 21, and "00 06 07" holds 00, 06 and 07. Any other
// code (" SU", which makes a super user) is found anywhere in the text.
bool HasRight(const QString &rights, const QString &code);

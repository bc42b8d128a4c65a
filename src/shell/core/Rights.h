#pragma once

#include <QString>

// Rights are plain texts of short codes tested by substring search; " SU" makes a super user.
bool HasRight(const QString &rights, const QString &code);

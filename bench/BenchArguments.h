#pragma once

#include <QStringList>

// The value after an option of a benchmark's command line ("--rows 1000"), or the fallback.
inline QString argument(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

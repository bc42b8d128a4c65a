#include "CrashPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace CrashPoint {

void here(const char *name)
{
    static const QByteArray wanted = qgetenv("ORVAN_CRASH_AT");
    if (!wanted.isEmpty() && wanted == name)
        _exit(99);
}

} // namespace CrashPoint

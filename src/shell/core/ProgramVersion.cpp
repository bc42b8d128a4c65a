#include "ProgramVersion.h"

QString ProgramVersion()
{
    return QStringLiteral(ORVAN_VERSION);
}

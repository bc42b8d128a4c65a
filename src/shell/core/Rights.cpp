#include "Rights.h"

bool HasRight(const QString &rights, const QString &code)
{
    return rights.contains(code);
}

/*
 * The send-on-update switch is stored as "1" or "0". On reading, only a leading whole number equal
 * to 1 counts as on, so an empty or any other value is off.
 */
#include "KitchenSettings.h"

#include "KitchenKeys.h"
#include "Numbers.h"
#include "Settings.h"

namespace KitchenSettings {

bool sendOnUpdate()
{
    return Numbers::leadingWhole(ReadIniValue(KitchenKeys::SendOnUpdate)) == 1;
}

void setSendOnUpdate(bool on)
{
    WriteIniValue(KitchenKeys::SendOnUpdate, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace KitchenSettings

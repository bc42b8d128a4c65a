#include "TallyVoucher.h"

#include "Settings.h"
#include "TallyKeys.h"

namespace {

QString orDefault(const QString &value, const QString &fallback)
{
    return value.trimmed().isEmpty() ? fallback : value.trimmed();
}

} // namespace

TallyLedgers TallyLedgers::read()
{
    TallyLedgers ledgers;
    ledgers.addOn = orDefault(ReadIniValue(TallyKeys::AddOnLedger), ledgers.addOn);
    ledgers.roundOff = orDefault(ReadIniValue(TallyKeys::RoundOffLedger), ledgers.roundOff);
    return ledgers;
}

QString TallyLedgers::settingNaming(const QString &message) const
{
    // Tally names a ledger it does not know between quotes.
    if (message.contains(u'\'' + addOn + u'\''))
        return QStringLiteral("Tally/AddOnLedger");
    if (message.contains(u'\'' + roundOff + u'\''))
        return QStringLiteral("Tally/RoundOffLedger");
    return {};
}

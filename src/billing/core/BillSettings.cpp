#include "BillSettings.h"

#include "BillingKeys.h"
#include "DbError.h"
#include "Numbers.h"
#include "Settings.h"
#include "SettingsChanges.h"

#include <QLatin1String>

#include <optional>

namespace {

std::optional<BillSettings> &cache()
{
    static std::optional<BillSettings> settings;
    static const bool following = [] {
        QObject::connect(&SettingsChanges::instance(),
                         &SettingsChanges::written,
                         [](const QString &section, const QString &) {
                             if (section.compare(QLatin1String(BillingKeys::TaxRate.section),
                                                 Qt::CaseInsensitive)
                                 == 0)
                                 settings.reset();
                         });
        return true;
    }();
    Q_UNUSED(following);
    return settings;
}

} // namespace

BillSettings BillSettings::read()
{
    BillSettings settings;
    try {
        settings.taxRate = Money::fromText(ReadIniValue(BillingKeys::TaxRate));
    } catch (DbError &error) {
        throw DbError(error.number(),
                      QStringLiteral("Tax % in System Parameters (%1/%2 in orvan.ini): %3")
                          .arg(QLatin1String(BillingKeys::TaxRate.section),
                               QLatin1String(BillingKeys::TaxRate.name),
                               error.description()));
    }
    settings.perPerson = Numbers::leadingWhole(ReadIniValue(BillingKeys::PerPerson));
    settings.taxOnAllItems = Numbers::leadingWhole(ReadIniValue(BillingKeys::TaxOnAllItems)) == 1;
    settings.referenceRequired = Numbers::leadingNumber(ReadIniValue(BillingKeys::RefError)) != 0;
    return settings;
}

const BillSettings &BillSettings::current()
{
    std::optional<BillSettings> &settings = cache();
    if (!settings)
        settings = read();
    return *settings;
}

const BillSettings &BillSettings::refresh()
{
    cache() = read();
    return *cache();
}

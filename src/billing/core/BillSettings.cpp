#include "BillSettings.h"

#include "DatabaseKeys.h"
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
                             if (section.compare(QLatin1String(DatabaseKeys::TaxRate.section),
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
        settings.taxRate = Money::fromText(ReadIniValue(DatabaseKeys::TaxRate));
    } catch (DbError &error) {
        throw DbError(error.number(),
                      QStringLiteral("Tax % in System Parameters (%1/%2 in orvan.ini): %3")
                          .arg(QLatin1String(DatabaseKeys::TaxRate.section),
                               QLatin1String(DatabaseKeys::TaxRate.name),
                               error.description()));
    }
    settings.perPerson = Numbers::leadingWhole(ReadIniValue(DatabaseKeys::PerPerson));
    settings.taxOnAllItems = Numbers::leadingWhole(ReadIniValue(DatabaseKeys::TaxOnAllItems)) == 1;
    settings.referenceRequired = Numbers::leadingNumber(ReadIniValue(DatabaseKeys::RefError)) != 0;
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

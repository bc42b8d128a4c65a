/*
 * Reads the billing switches from the settings file's Database section afresh on each call.
 */
#include "BillSettings.h"

#include "Numbers.h"
#include "Settings.h"

BillSettings BillSettings::read()
{
    const QString section = QStringLiteral("Database");
    BillSettings settings;
    settings.taxRate = Money::fromText(ReadIniValue(section, QStringLiteral("STax")));
    settings.perPerson = Numbers::leadingWhole(ReadIniValue(section, QStringLiteral("PerPerson")));
    // Only a leading whole of exactly 1 turns on tax for every item, so "2" leaves it off;
    // RefError, in contrast, takes any non-zero number.
    settings.taxOnAllItems = Numbers::leadingWhole(
                                 ReadIniValue(section, QStringLiteral("TaxOnAllItems")))
                             == 1;
    settings.referenceRequired = Numbers::leadingNumber(
                                     ReadIniValue(section, QStringLiteral("RefError")))
                                 != 0;
    return settings;
}

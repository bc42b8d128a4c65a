#pragma once

#include "SettingKey.h"

// Section Database: the billing switches, which the bill reads and System Parameters sets. They
// live in the shell rather than with the bill because System Parameters is a shell screen and
// the shell sits below billing.
namespace BillingKeys {
inline constexpr SettingKey TaxRate{"Database", "STax"};
inline constexpr SettingKey PerPerson{"Database", "PerPerson"};
inline constexpr SettingKey TaxOnAllItems{"Database", "TaxOnAllItems"};
inline constexpr SettingKey RefError{"Database", "RefError"};
} // namespace BillingKeys

#pragma once

#include "SettingKey.h"

// Section Ledgra: the accounting file the sales journal goes to.
namespace LedgraKeys {
inline constexpr SettingKey DataFile{"Ledgra", "LedgraDataFile"};
inline constexpr SettingKey SalesAccount{"Ledgra", "SalesAccount"};
inline constexpr SettingKey TaxAccount{"Ledgra", "TaxAccount"};
} // namespace LedgraKeys

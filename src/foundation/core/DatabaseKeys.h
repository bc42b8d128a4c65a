#pragma once

#include "SettingKey.h"

// Section Database: the last company chosen, the billing switches of System Parameters, where
// bills and receipts go, and the hotel link.
namespace DatabaseKeys {
inline constexpr SettingKey Company{"Database", "Company"};
inline constexpr SettingKey TaxRate{"Database", "STax"};
inline constexpr SettingKey PerPerson{"Database", "PerPerson"};
inline constexpr SettingKey EmailFormat{"Database", "Eformat"}; // 0 RTF, 1 PDF
inline constexpr SettingKey Output{"Database", "Output"};       // 0 screen, else printer
inline constexpr SettingKey TaxOnAllItems{"Database", "TaxOnAllItems"};
inline constexpr SettingKey RefError{"Database", "RefError"};
inline constexpr SettingKey StayraDsn{"DataBase", "StayraDSN"};
} // namespace DatabaseKeys

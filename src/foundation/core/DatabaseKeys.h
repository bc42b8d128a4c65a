#pragma once

#include "SettingKey.h"

// Section Database: the last company chosen, the billing switches of System Parameters, where
// bills and receipts go, the hotel link, and where the data file's backups are kept.
namespace DatabaseKeys {
inline constexpr SettingKey Company{"Database", "Company"};
inline constexpr SettingKey TaxRate{"Database", "STax"};
inline constexpr SettingKey PerPerson{"Database", "PerPerson"};
inline constexpr SettingKey EmailFormat{"Database", "Eformat"}; // 0 RTF, 1 PDF
inline constexpr SettingKey Output{"Database", "Output"};       // 0 screen, else printer
inline constexpr SettingKey TaxOnAllItems{"Database", "TaxOnAllItems"};
inline constexpr SettingKey RefError{"Database", "RefError"};
inline constexpr SettingKey StayraDsn{"DataBase", "StayraDSN"};
// Empty: a folder "Backups" beside the data file; a relative path counts from the data file.
inline constexpr SettingKey BackupFolder{"Database", "BackupFolder"};
inline constexpr SettingKey BackupsKept{"Database", "BackupsKept"}; // empty: 14
// 1: data files, backups and exported files are readable by the owner's group too.
inline constexpr SettingKey GroupAccess{"Database", "GroupAccess"};
} // namespace DatabaseKeys

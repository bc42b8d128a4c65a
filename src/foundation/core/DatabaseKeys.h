#pragma once

#include "SettingKey.h"

// Section Database, foundation's own keys: the last company chosen, where the data file's
// backups are kept and who may read the files made. The section's other keys live with their
// features: BillingKeys.h, CounterPrintingKeys.h, EmailKeys.h and StayraKeys.h.
namespace DatabaseKeys {
inline constexpr SettingKey Company{"Database", "Company"};
// Empty: a folder "Backups" beside the data file; a relative path counts from the data file.
inline constexpr SettingKey BackupFolder{"Database", "BackupFolder"};
inline constexpr SettingKey BackupsKept{"Database", "BackupsKept"}; // empty: 14
// 1: data files, backups and exported files are readable by the owner's group too.
inline constexpr SettingKey GroupAccess{"Database", "GroupAccess"};
} // namespace DatabaseKeys

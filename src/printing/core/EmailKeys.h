#pragma once

#include "SettingKey.h"

// Section Email: what a report's e-mail starts with; and, in section Database where System
// Parameters sets it, the format of the report it carries.
namespace EmailKeys {
inline constexpr SettingKey To{"Email", "To"};
inline constexpr SettingKey Cc{"Email", "CC"};
inline constexpr SettingKey Subject{"Email", "Sub"};
inline constexpr SettingKey Message{"Email", "Msg"};
inline constexpr SettingKey Format{"Database", "Eformat"}; // 0 RTF, 1 PDF
} // namespace EmailKeys

#pragma once

#include "SettingKey.h"

// Section Email: what a report's e-mail starts with.
namespace EmailKeys {
inline constexpr SettingKey To{"Email", "To"};
inline constexpr SettingKey Cc{"Email", "CC"};
inline constexpr SettingKey Subject{"Email", "Sub"};
inline constexpr SettingKey Message{"Email", "Msg"};
} // namespace EmailKeys

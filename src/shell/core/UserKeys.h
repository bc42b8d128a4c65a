#pragma once

#include "SettingKey.h"

// Section User: the saved logon and the default super user's password.
namespace UserKeys {
inline constexpr SettingKey UserId{"User", "UId"};
inline constexpr SettingKey Password{"User", "Pwd"}; // always blank: the keyring keeps it
inline constexpr SettingKey DefaultPassword{"User", "DefaultPassword"};
} // namespace UserKeys

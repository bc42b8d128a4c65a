#pragma once

#include "SettingKey.h"

// Section SYSTEM: where the company directory is.
namespace SystemKeys {
inline constexpr SettingKey DirectoryPath{"SYSTEM", "SYSPATH"};
} // namespace SystemKeys

#pragma once

#include "SettingKey.h"

// Section Kitchen: whether the order panel's Update sends what changed to the kitchen too, as
// Send to Kitchen does (1), or leaves that to Send to Kitchen (0, the default).
namespace KitchenKeys {
inline constexpr SettingKey SendOnUpdate{"Kitchen", "SendOnUpdate"};
} // namespace KitchenKeys

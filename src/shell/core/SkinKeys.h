#pragma once

#include "SettingKey.h"

// Section Skin: the skin file that dresses every window.
namespace SkinKeys {
inline constexpr SettingKey SkinFile{"Skin", "Skin"};
} // namespace SkinKeys

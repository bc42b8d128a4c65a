#pragma once

#include "SettingKey.h"

// Section Printer: the printer, paper and orientation of every report screen.
namespace PrinterKeys {
inline constexpr SettingKey Printer{"Printer", "Printer"};
inline constexpr SettingKey Paper{"Printer", "Paper"};
inline constexpr SettingKey Orientation{"Printer", "Orient"};
} // namespace PrinterKeys

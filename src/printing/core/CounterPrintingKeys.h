#pragma once

#include "SettingKey.h"

// Section Database: where bills and receipts go, to their printer or to the report window. Set
// by System Parameters beside the billing switches, read by CounterPrinting.
namespace CounterPrintingKeys {
inline constexpr SettingKey Output{"Database", "Output"}; // 0 screen, else printer
} // namespace CounterPrintingKeys

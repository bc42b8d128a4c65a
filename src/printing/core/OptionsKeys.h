#pragma once

#include "SettingKey.h"

// Section Options: the printers of bills and receipts.
namespace OptionsKeys {
inline constexpr SettingKey BillPrinter{"Options", "BillPrinter"};
inline constexpr SettingKey ReceiptPrinter{"Options", "RcptPrinter"};
inline constexpr SettingKey Driver{"Options", "Driver"};
inline constexpr SettingKey Port{"Options", "Port"};
} // namespace OptionsKeys

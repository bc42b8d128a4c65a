#pragma once

#include "SettingKey.h"

// Where bills and receipts go. Section Database: to their page printer or to the report window.
// Section Options, beside the page printers: the counter's receipt printer, which takes bills
// and receipts as slips instead of pages when it is set. All set by System Parameters beside
// the billing switches, read by CounterPrinting and SlipPrinterSetting.
namespace CounterPrintingKeys {
inline constexpr SettingKey Output{"Database", "Output"};          // 0 screen, else printer
inline constexpr SettingKey SlipPrinter{"Options", "SlipPrinter"}; // a PrinterAddress; empty: pages
inline constexpr SettingKey SlipColumns{"Options", "SlipColumns"}; // 32, 42 or 48
inline constexpr SettingKey OpenDrawer{"Options", "OpenDrawer"};   // 1: after a cash bill
} // namespace CounterPrintingKeys

#pragma once

#include "PrinterAddress.h"

#include <QString>

#include <optional>

// The counter's receipt printer as orvan.ini names it: where bills and receipts go as slips
// (empty: as pages, through the page printer or the report window), how many columns its roll
// holds, and whether the cash drawer opens after a cash bill. Read at the moment of use, as
// every setting is, so a change in System Parameters holds for the next bill.
struct SlipPrinterSetting
{
    static constexpr int DefaultColumns = 42;

    QString printer; // as typed
    int columns = DefaultColumns;
    bool openDrawer = false;

    static SlipPrinterSetting load();

    bool isSet() const { return !printer.trimmed().isEmpty(); }
    // The printer's address; nothing, with refusal saying why, for a text that is none.
    std::optional<PrinterAddress> address(QString *refusal = nullptr) const;

    // 32 on 58 mm paper, 42 or 48 on 80 mm: the widths a receipt printer's fonts give.
    static bool isColumnCount(int columns);
    // The count the text names, when it is one of those; nothing for anything else.
    static std::optional<int> columnCount(const QString &text);
};

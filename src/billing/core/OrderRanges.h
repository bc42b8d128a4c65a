#pragma once

#include "Money.h"

#include <QString>
#include <QStringView>

#include <optional>

// The values a cashier may give an order and its bill. Anything outside is a typing slip (a
// quantity of 922337203685477, a bill number of twenty digits) and is refused with a message
// that names the field, before it can reach a sum or the data file.
namespace OrderRanges {

struct Range
{
    Money lowest;
    Money highest;
    bool whole = false; // a whole number; a typed fraction is rounded half to even
    // More than 0: the text must be a plain number and nothing else ("2", "1.5", ".25"), of at
    // most this many decimals. 0: the leading number of the text counts, as elsewhere.
    int plainDecimals = 0;

    bool contains(const Money &value) const { return value >= lowest && value <= highest; }
    // The number the text holds when it lies in the range; nothing otherwise, also for a
    // number too long to be read at all.
    std::optional<Money> read(QStringView text) const;
    // "Persons must be a whole number from 1 to 999."
    QString refusal(const QString &caption) const;
};

// What a quantity may be, wherever one is typed: the line box of Transaction Entries, the grid
// of the order panel and that of Bill Correction. A plain number from 0.001 to 99999 with at
// most three decimals; a fraction (a half plate, a weight) is kept as typed, never rounded.
Range quantity();
Range rate();       // 0 to 9999999
Range percent();    // 0 to 100
Range persons();    // 1 to 999, whole
Range billNumber(); // 1 to 999999999, whole

} // namespace OrderRanges

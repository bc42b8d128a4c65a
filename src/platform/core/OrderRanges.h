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

    bool contains(const Money &value) const { return value >= lowest && value <= highest; }
    // The leading number of the text when it lies in the range; nothing otherwise, also for a
    // number too long to be read at all.
    std::optional<Money> read(QStringView text) const;
    // "Qty. must be a number from 0.001 to 99999."
    QString refusal(const QString &caption) const;
};

Range quantity();   // 0.001 to 99999
Range rate();       // 0 to 9999999
Range percent();    // 0 to 100
Range persons();    // 1 to 999, whole
Range billNumber(); // 1 to 999999999, whole

} // namespace OrderRanges

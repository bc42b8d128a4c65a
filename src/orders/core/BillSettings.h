#pragma once

#include "Money.h"

// The billing switches of the settings file, read at the moment of use so that a change on the
// System Parameters screen applies to the next bill.
struct BillSettings
{
    Money taxRate;              // Database/STax, percent
    qint64 perPerson = 0;       // Database/PerPerson, the per-person threshold
    bool taxOnAllItems = false; // Database/TaxOnAllItems = 1: tax on every item, not only taxable
    bool referenceRequired = false; // Database/RefError non-zero: a discount needs a reference

    static BillSettings read();
};

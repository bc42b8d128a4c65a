#pragma once

#include "Money.h"

// The billing switches of the settings file. The order panel recomputes its figures at every
// keystroke, so the switches are kept in memory: read when first needed and again whenever
// this program writes a key of their section (System Parameters saving) or a caller refreshes
// them (a table being opened), so that a change applies to the next bill.
struct BillSettings
{
    Money taxRate;              // Database/STax, percent
    qint64 perPerson = 0;       // Database/PerPerson, the per-person threshold
    bool taxOnAllItems = false; // Database/TaxOnAllItems = 1: tax on every item, not only taxable
    bool referenceRequired = false; // Database/RefError non-zero: a discount needs a reference

    // Straight from the settings file.
    static BillSettings read();
    // The switches in force.
    static const BillSettings &current();
    // Reads the file again and returns the switches now in force.
    static const BillSettings &refresh();
};

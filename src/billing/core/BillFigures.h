#pragma once

#include "Money.h"

// Every figure of one bill, defined here and nowhere else. The sums are those of the bill's rows
// (BillRules::row), to the four places amounts are kept with. The guest is charged the net
// rounded to a whole number (half to even); the round-off is what makes the figures as they are
// shown, each to two places, add up to that amount. Screens, the printed bill, the reports, the
// receipts and the exports all take the amount charged as the bill's amount.
struct BillFigures
{
    Money nonTaxable; // the lines of items without tax
    Money taxable;    // the lines of items with tax
    Money tax;
    Money discount;
    Money addOn;

    Money gross() const { return nonTaxable + taxable; }
    Money net() const { return gross() + tax - discount + addOn; }
    Money charged() const { return Money::fromWhole(net().roundedWhole()); }
    Money roundOff() const
    {
        return charged() - (shown(gross()) + shown(tax) - shown(discount) + shown(addOn));
    }

    // A figure as the bill shows it: to two places, half to even.
    static Money shown(Money figure) { return figure.roundedTo(2); }
};

#pragma once

#include "BillFigures.h"
#include "BillSettings.h"
#include "Money.h"
#include "OrderLine.h"

#include <QList>

// The bill amount rules: every figure of a bill, on the order panel and in the stored rows.
//
// N is the sum of the non-taxable amounts, T of the taxable ones. The tax base B is T, or N + T
// when tax is on all items. Tax is charged only when B per person is greater than the
// per-person threshold, and then on B less the whole bill's discount. Discount and add-on are
// always computed on N + T.
//
// Identities every reader of a stored bill relies on: a row's net amount is
// amount + amount1 + stax - disc + addamt, a bill's net is the sum over its rows, and the
// amount charged is that net rounded to a whole number (BillFigures, with the round-off).
class BillRules
{
public:
    struct PanelFigures
    {
        Money discount;
        Money tax;
        Money addOn;
        qint64 total = 0; // rounded to a whole number, half to even
    };

    struct RowValues
    {
        Money amount;  // qty × rate of a non-taxable item, else 0
        Money amount1; // qty × rate of a taxable item, else 0
        Money stax;    // the row's share of the tax; may be negative
        Money disc;    // (amount + amount1) × discount % / 100
        Money addamt;  // (amount + amount1) × add-on % / 100

        Money net() const { return amount + amount1 + stax - disc + addamt; }
        // What the line's items come to before tax, discount and add-on: qty × rate, in
        // whichever of the two columns the item's tax put it.
        Money itemAmount() const { return amount + amount1; }
    };

    explicit BillRules(const BillSettings &settings);

    Money taxBase(Money nonTaxable, Money taxable) const;
    // base / persons > threshold; never true for persons below 1.
    bool isTaxed(Money base, qint64 persons) const;
    // Whether a bill of these lines is taxed.
    bool isTaxed(const QList<OrderLine> &lines, qint64 persons) const;

    // The order panel. With no persons the tax cannot be worked out, so the one shown before
    // stays (previousTax).
    PanelFigures panel(Money nonTaxable,
                       Money taxable,
                       qint64 persons,
                       Money discountPercent,
                       Money addOnPercent,
                       Money previousTax = Money()) const;

    // The shown total when amounts are typed directly.
    static qint64 total(Money nonTaxable, Money taxable, Money tax, Money discount, Money addOn);

    // What a screen shows of lines being edited: the figures of the bill they will make, its
    // total the amount charged; with no persons yet the tax cannot be worked out, and the one
    // shown before stays (previousTax).
    PanelFigures panel(const QList<OrderLine> &lines,
                       qint64 persons,
                       Money discountPercent,
                       Money addOnPercent,
                       Money previousTax) const;

    // The figures of a bill of these lines (those with an item, a quantity and a rate), as it
    // will be stored: the sums of its rows.
    BillFigures figures(const QList<OrderLine> &lines,
                        qint64 persons,
                        Money discountPercent,
                        Money addOnPercent) const;

    // One stored row. billTaxed is isTaxed() of the whole bill.
    RowValues row(Money quantity,
                  Money rate,
                  bool taxableItem,
                  Money discountPercent,
                  Money addOnPercent,
                  bool billTaxed) const;

private:
    BillSettings m_settings;
};

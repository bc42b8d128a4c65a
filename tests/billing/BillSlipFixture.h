#pragma once

#include "OrdersFixture.h"

// Two stored bills for the slips: bill 7, a cash bill on table T1 for 2 persons with KOT 12, a
// discount of 10 %, an add-on of 5 %, tax on the taxable items and an item whose name is longer
// than any roll; it comes to 1330.2475 and is charged 1330 (round-off -0.24). Bill 8, a credit
// bill of O'Brien (code 5) for one Naan.
class BillSlipFixture : public OrdersFixture
{
public:
    BillSlipFixture();

    static constexpr qint64 CashBill = 7;
    static constexpr qint64 CreditBill = 8;
    static QString longItemName();

    // billhead.charged, the amount the bill store keeps as charged.
    double charged(qint64 billNo) const;
};

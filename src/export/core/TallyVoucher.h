#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// One bill as a sales voucher for Tally: the sums of its lines, and the ledgers they go to.
struct TallyVoucher
{
    qint64 billNo = 0;
    QDate date;
    QString party; // the customer's name: the party ledger
    Money amount;  // amount + amount1 of every line
    Money tax;
    Money discount;
    QString salesLedger = QStringLiteral("Sales");
    QString taxLedger = QStringLiteral("Sales Tax");
    QString discountLedger = QStringLiteral("Discount");

    // What the party owes: amount + tax - discount (the add-on is not sent).
    Money total() const { return amount + tax - discount; }
};

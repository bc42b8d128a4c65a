#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// One bill as a sales voucher for Tally: the sums of its lines, and the ledgers they go to.
struct TallyVoucher
{
    qint64 billNo = 0;
    // Who the voucher is to Tally (TallyIdentity): Tally creates a voucher for an id it has not
    // seen and alters the one it holds for an id it has, so a bill sent again is not booked twice.
    QString remoteId;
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

#pragma once

#include "BillFigures.h"

#include <QDate>
#include <QString>

// The ledgers of a sales voucher besides the party's: the three Tally has by those names, and
// the two the program names in orvan.ini (Tally/AddOnLedger, Tally/RoundOffLedger).
struct TallyLedgers
{
    QString sales = QStringLiteral("Sales");
    QString tax = QStringLiteral("Sales Tax");
    QString discount = QStringLiteral("Discount");
    QString addOn = QStringLiteral("Service Charge");
    QString roundOff = QStringLiteral("Round Off");

    static TallyLedgers read();
    // The orvan.ini key naming a ledger that a message of Tally's names; empty for none.
    QString settingNaming(const QString &message) const;
};

// One bill as a sales voucher for Tally: its figures and the ledgers they go to. The party is
// debited the amount charged; sales, tax and the add-on are credited and the discount debited
// as the bill shows them, and the round-off balances the voucher to the amount charged.
struct TallyVoucher
{
    qint64 billNo = 0;
    // Who the voucher is to Tally (TallyIdentity): Tally creates a voucher for an id it has not
    // seen and alters the one it holds for an id it has, so a bill sent again is not booked twice.
    QString remoteId;
    QDate date;
    QString party; // the customer's name: the party ledger
    BillFigures figures;
    TallyLedgers ledgers;

    Money total() const { return figures.charged(); }
};

#pragma once

#include "Receipt.h"

#include <optional>

// What the receipt screen holds when Save is pressed, as typed.
struct ReceiptDraft
{
    QString reference;
    QString date; // dd/mm/yyyy
    QString time; // hh.mm
    std::optional<qint64> paymentMode;
    std::optional<qint64> receivedFrom;
    QString amount;
    QString remark;
    QList<ReceiptLine> lines;
};

// The rules of receipt entry that need no data file: reading the boxes, the Save button, and
// which lines and receipts may be stored. Every refusal names the box to mend.
namespace ReceiptRules {

// The date box: dd/mm/yyyy (one-digit day and month too); invalid when it is no date.
QDate readDate(const QString &text);
QString dateText(const QDate &date);
// The time box: hh.mm (hh:mm and seconds too); invalid when it is no time.
QTime readTime(const QString &text);
QString timeText(const QTime &time);

// The date and the time box on their own, as check() reads them: refused when they hold no
// date or time (the screen asks as they are left, Save asks again).
ReceiptRefusal checkDate(const QString &text);
ReceiptRefusal checkTime(const QString &text);

// The received amount box on its own, as it is left: refused when it holds more decimals than
// money is kept with (two), rather than leaving Save disabled for a difference nobody sees.
ReceiptRefusal checkReceivedAmount(const QString &text);

// The Save button is enabled exactly when the lines' total is not zero and equals the received
// amount, both taken as numbers.
bool saveAllowed(const Money &total, const QString &receivedAmount);

// The amount typed for a line of the bill; refused when it is not above zero or would take the
// bill's due amount below zero, counting the lines already entered for it and not yet stored
// (stored lines are part of the due amount already), or when it has more than two decimals
// (line amounts are kept to two: a third would vanish out of the cashier's sight).
ReceiptRefusal checkLine(const PendingBill &bill,
                         const QString &amountText,
                         const Money &enteredForBill,
                         Money *amount);

// The receipt the boxes describe, or why it cannot be stored; nothing is read from the data
// file, so this runs before anything is written.
ReceiptRefusal check(const ReceiptDraft &draft, Receipt *receipt);

// "Bill No. 12 has 150.00 due": a line above the due amount, for the cashier.
QString overDueMessage(qint64 billNo, const Money &due, const Money &amount, bool afterOtherLines);

} // namespace ReceiptRules

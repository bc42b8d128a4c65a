#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One bill a receipt settles (rcpt1): the bill, the amount applied to it, and the line's own
// key once it is stored (0 before).
struct ReceiptLine
{
    qint64 lineId = 0; // rcpt1.rref
    qint64 receiptCode = 0;
    qint64 billNo = 0;
    qint64 regNo = 0; // the bill number again, as "Reg. No."
    Money amount;

    bool isStored() const { return lineId != 0; }
};

// A receipt (rcpt) with its lines: who paid (debtor), into which account (paymentMode), how
// much, when.
struct Receipt
{
    qint64 code = 0;
    QDate date;
    QTime time;
    QString storedTime; // the time as the data file holds it, for older rows not in HH:mm:ss
    qint64 paymentMode = 0;
    qint64 receivedFrom = 0;
    Money amount;
    QString remark;
    QList<ReceiptLine> lines;
};

// A party of the two lists: a row of the customer master.
struct Party
{
    qint64 code = 0;
    QString name;
};

// A credit bill still due, as the bill panel shows it.
struct PendingBill
{
    qint64 billNo = 0;
    QDate date;
    QTime time;
    QString table;
    QString customerName;
    Money due;
};

// The boxes of the receipt screen, so that a refusal can send the cashier to the one to mend.
enum class ReceiptField {
    None,
    Reference,
    Date,
    Time,
    PaymentMode,
    ReceivedFrom,
    Amount,
    BillNo,
    DueAmount,
};

// Why a command wrote nothing, for the cashier; empty when it may go on.
struct ReceiptRefusal
{
    QString message;
    ReceiptField field = ReceiptField::None;

    bool isRefused() const { return !message.isEmpty(); }
};

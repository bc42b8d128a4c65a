#pragma once

#include "Receipt.h"

#include <QSqlDatabase>

#include <optional>

// Receipts against credit bills in the company's data file: the header in rcpt, one rcpt1 line
// per bill settled, and what is still due on each bill through PendingBills. Every method
// throws DbError when the data file fails; every write of more than one statement is one
// transaction, so a failure leaves the data file as it was.
class ReceiptStore
{
public:
    // What the cashier confirmed before Save: a new receipt, or new lines for a stored one.
    enum class SaveMode { New, Existing };

    explicit ReceiptStore(const QSqlDatabase &db);

    // Every customer by name: the Payment Mode and Received From lists.
    QList<Party> parties() const;
    // The party's credit bills with an amount still due, by number.
    QList<qint64> pendingBills(qint64 debtor) const;
    // The bill of that party with what is still due on it; nothing when it is not the party's
    // or has nothing due.
    std::optional<PendingBill> pendingBill(qint64 debtor, qint64 billNo) const;

    // The highest receipt code, of a header or of a line, plus one; 1 for the first receipt.
    qint64 nextCode() const;
    bool exists(qint64 code) const;
    // The receipt with its lines in the order they were stored.
    std::optional<Receipt> load(qint64 code) const;

    // New: the header and every line. Existing: the header rewritten from the receipt and only
    // the lines not yet stored added, the header's regno taking the last of them. Refused, with
    // nothing written, when the receipt's state changed underneath since the cashier was asked,
    // or a new line is not for a bill of the party or would take its due amount below zero.
    ReceiptRefusal save(const Receipt &receipt, SaveMode mode) const;

    // One stored line of the receipt; false when it was no longer there.
    bool deleteLine(qint64 receiptCode, qint64 lineId) const;
    // The receipt and all its lines; false when there was nothing stored under the code.
    bool deleteReceipt(qint64 code) const;

private:
    ReceiptRefusal checkNewLines(const Receipt &receipt) const;
    void insertHeader(const Receipt &receipt) const;
    void updateHeader(const Receipt &receipt) const;
    void insertLine(qint64 receiptCode, const ReceiptLine &line) const;

    QSqlDatabase m_db;
};

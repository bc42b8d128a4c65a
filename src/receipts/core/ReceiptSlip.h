#pragma once

#include "Receipt.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A stored receipt as a slip for the counter's receipt printer: what the receipt store reads of
// it (its number, date, the party who paid and the account the money went into, the bills it
// settles with their amounts, the remark), laid out in the roll's columns. Read on the thread
// that owns the connection; only the bytes travel to the printer's thread.
class ReceiptSlip
{
public:
    // Nothing when no receipt has the code. Throws DbError.
    static std::optional<ReceiptSlip> read(const QSqlDatabase &db,
                                           const QString &companyName,
                                           qint64 receiptCode);

    const Receipt &receipt() const { return m_receipt; }

    // The ESC/POS job at 32, 42 or 48 columns, ending with a cut.
    QByteArray bytes(int columns) const;

private:
    ReceiptSlip() = default;

    QString m_companyName;
    Receipt m_receipt;
    QString m_receivedFrom;
    QString m_paymentMode;
};

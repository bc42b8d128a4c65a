#pragma once

#include "Receipt.h"
#include "TestFolder.h"

#include <QSqlDatabase>

// A data file with credit bills to settle: Sharma Traders (code 5) owes bill 101 (150.00 over
// two lines), 102 (200.00, with tax and discount) and 105 (75.00); O'Brien & Sons (7) owes bill
// 103 (80.00); bill 104 (60.00) is a cash bill. The money goes into the "Bank" account (6).
class ReceiptsFixture : public TestFolder
{
public:
    static constexpr qint64 Sharma = 5;
    static constexpr qint64 Bank = 6;
    static constexpr qint64 OBrien = 7;

    ReceiptsFixture();
    ~ReceiptsFixture();

    QSqlDatabase db;

    int count(const QString &sql) const;
    // What PendingBills says is still due on the bill; -1 when it lists no such bill.
    double due(qint64 billNo) const;
    // A receipt of Sharma Traders into the bank, as the screen's Save stores a new one.
    Receipt storeReceipt(qint64 code, const QList<QPair<qint64, QString>> &lines) const;
};

// A line not yet stored, applying the amount to the bill.
ReceiptLine newLine(qint64 billNo, const QString &amount, qint64 receiptCode = 1);

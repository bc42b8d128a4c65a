#include "ReceiptsFixture.h"

#include "BillStore.h"
#include "DataFile.h"
#include "ReceiptStore.h"
#include "Sql.h"

ReceiptsFixture::ReceiptsFixture()
{
    db = DataFile::openExisting(createDataFile("receipts.db"));
    Sql::execScript(
        db,
        "INSERT INTO tabmast (tcode, tno) VALUES (1, 'T1'), (2, 'T2');"
        "INSERT INTO customer (cucode, cuname) VALUES (5, 'Sharma Traders'), (6, 'Bank'), "
        "(7, 'O''Brien & Sons');"
        "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, amount, amount1, "
        "stax, disc, addamt) VALUES "
        "(101, '2024-03-01', '19:45:10', 2, 5, 1, 1, 0, 100, 0, 0, 0),"
        "(101, '2024-03-01', '19:45:10', 2, 5, 1, 2, 50, 0, 0, 0, 0),"
        "(102, '2024-03-02', '20:05:00', 4, 5, 2, 1, 0, 200, 10, 20, 10),"
        "(103, '2024-03-02', '21:00:00', 2, 7, 1, 1, 80, 0, 0, 0, 0),"
        "(104, '2024-03-03', '13:10:00', 1, 0, 2, 2, 60, 0, 0, 0, 0),"
        "(105, '2024-03-04', '14:30:00', 3, 5, 2, 2, 75, 0, 0, 0, 0)");
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(db).settleAll();
}

ReceiptsFixture::~ReceiptsFixture()
{
    DataFile::close(db);
}

int ReceiptsFixture::count(const QString &sql) const
{
    return Sql::scalar(db, sql).toInt();
}

double ReceiptsFixture::due(qint64 billNo) const
{
    const QVariant value = Sql::scalar(db,
                                       "SELECT xDueAmount FROM PendingBills WHERE BillNo = ?",
                                       {billNo});
    return value.isValid() ? value.toDouble() : -1;
}

Receipt ReceiptsFixture::storeReceipt(qint64 code, const QList<QPair<qint64, QString>> &lines) const
{
    Receipt receipt;
    receipt.code = code;
    receipt.date = QDate(2024, 3, 4);
    receipt.time = QTime(18, 30);
    receipt.paymentMode = Bank;
    receipt.receivedFrom = Sharma;
    receipt.remark = "cheque 4711";
    for (const auto &[billNo, amount] : lines) {
        receipt.lines.append(newLine(billNo, amount, code));
        receipt.amount += receipt.lines.last().amount;
    }
    const ReceiptRefusal refusal = ReceiptStore(db).save(receipt, ReceiptStore::SaveMode::New);
    if (refusal.isRefused())
        qFatal("the fixture's receipt was refused: %s", qPrintable(refusal.message));
    return receipt;
}

ReceiptLine newLine(qint64 billNo, const QString &amount, qint64 receiptCode)
{
    return {0, receiptCode, billNo, billNo, Money::fromText(amount)};
}

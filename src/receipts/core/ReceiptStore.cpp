#include "ReceiptStore.h"

#include "ReceiptRules.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QMap>

namespace {

// Dates and times are stored as the bills store theirs.
QString storedDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString storedTime(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

} // namespace

ReceiptStore::ReceiptStore(const QSqlDatabase &db)
    : m_db(db)
{}

QList<Party> ReceiptStore::parties() const
{
    QList<Party> parties;
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral(
                                    "SELECT cucode, cuname FROM customer ORDER BY cuname, cucode"));
    while (query.next())
        parties.append({query.value(0).toLongLong(), query.value(1).toString()});
    return parties;
}

QList<qint64> ReceiptStore::pendingBills(qint64 debtor) const
{
    QList<qint64> bills;
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral(
                                    "SELECT BillNo FROM PendingBills WHERE xDueAmount > 0 "
                                    "AND Customer = ? ORDER BY BillNo"),
                                {debtor});
    while (query.next())
        bills.append(query.value(0).toLongLong());
    return bills;
}

std::optional<PendingBill> ReceiptStore::pendingBill(qint64 debtor, qint64 billNo) const
{
    // A bill whose table has left the table master is still due and can still be settled.
    QSqlQuery query
        = Sql::exec(m_db,
                    QStringLiteral(
                        "SELECT v.billno, v.bdate, v.btime, t.tno, c.cuname, p.xDueAmount "
                        "FROM PendingBills p JOIN vwbill v ON v.billno = p.BillNo "
                        "JOIN customer c ON v.customer = c.cucode "
                        "LEFT JOIN tabmast t ON v.tabno = t.tcode "
                        "WHERE c.cucode = ? AND p.BillNo = ? AND p.xDueAmount > 0"),
                    {debtor, billNo});
    if (!query.next())
        return std::nullopt;
    PendingBill bill;
    bill.billNo = query.value(0).toLongLong();
    bill.date = QDate::fromString(query.value(1).toString(), Qt::ISODate);
    bill.time = QTime::fromString(Sql::plainValue(query.value(2)).toString(),
                                  QStringLiteral("HH:mm:ss"));
    bill.table = query.value(3).toString();
    bill.customerName = query.value(4).toString();
    bill.due = money(query.value(5));
    return bill;
}

qint64 ReceiptStore::nextCode() const
{
    // Lines an older program left without their header keep their code: a new receipt under it
    // would take them over.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT coalesce(max(code), 0) + 1 FROM ("
                                      "SELECT max(rcode) AS code FROM rcpt "
                                      "UNION ALL SELECT max(rcode) FROM rcpt1) AS highest"))
        .toLongLong();
}

bool ReceiptStore::exists(qint64 code) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM rcpt WHERE rcode = ?"), {code}).isValid();
}

std::optional<Receipt> ReceiptStore::load(qint64 code) const
{
    // By the code alone: a receipt whose parties have left the customer master is still this
    // receipt, never a new one under the same code.
    QSqlQuery header = Sql::exec(m_db,
                                 QStringLiteral("SELECT rcode, rcptdt, rcpttm, customer, debtor, "
                                                "amount, remark FROM rcpt WHERE rcode = ? LIMIT 1"),
                                 {code});
    if (!header.next())
        return std::nullopt;
    Receipt receipt;
    receipt.code = header.value(0).toLongLong();
    receipt.date = QDate::fromString(header.value(1).toString(), Qt::ISODate);
    receipt.storedTime = header.value(2).toString();
    receipt.time = ReceiptRules::readTime(receipt.storedTime);
    receipt.paymentMode = header.value(3).toLongLong();
    receipt.receivedFrom = header.value(4).toLongLong();
    receipt.amount = money(header.value(5));
    receipt.remark = header.value(6).toString();

    QSqlQuery lines = Sql::exec(m_db,
                                QStringLiteral(
                                    "SELECT rref, rcode, rcptno, regno, amount FROM rcpt1 "
                                    "WHERE rcode = ? ORDER BY rref"),
                                {code});
    while (lines.next()) {
        receipt.lines.append({lines.value(0).toLongLong(),
                              lines.value(1).toLongLong(),
                              lines.value(2).toLongLong(),
                              lines.value(3).toLongLong(),
                              money(lines.value(4))});
    }
    return receipt;
}

ReceiptRefusal ReceiptStore::checkNewLines(const Receipt &receipt) const
{
    QMap<qint64, Money> entered;
    for (const ReceiptLine &line : receipt.lines) {
        if (!line.isStored())
            entered[line.billNo] += line.amount.roundedTo(2);
    }
    for (auto bill = entered.cbegin(); bill != entered.cend(); ++bill) {
        QSqlQuery due = Sql::exec(m_db,
                                  QStringLiteral("SELECT Customer, xDueAmount FROM PendingBills "
                                                 "WHERE BillNo = ?"),
                                  {bill.key()});
        if (!due.next() || due.value(0).toLongLong() != receipt.receivedFrom)
            return {QStringLiteral("Bill No. %1 is not a credit bill of the party the money was "
                                   "Received From; nothing was saved.")
                        .arg(bill.key()),
                    ReceiptField::ReceivedFrom};
        const Money left = money(due.value(1));
        if (bill.value() > left)
            return {ReceiptRules::overDueMessage(bill.key(), left, bill.value(), false)
                        + QStringLiteral(" Nothing was saved."),
                    ReceiptField::BillNo};
    }
    return {};
}

ReceiptRefusal ReceiptStore::save(const Receipt &receipt, SaveMode mode) const
{
    TransactionGuard transaction(m_db);
    // Tested inside the transaction: another counter may have saved or deleted the receipt
    // since the cashier was asked.
    const bool present = exists(receipt.code);
    if (mode == SaveMode::New && present)
        return {QStringLiteral("Receipt %1 has just been saved on another counter; nothing was "
                               "saved. Save again to add these lines to it.")
                    .arg(receipt.code),
                ReceiptField::Reference};
    if (mode == SaveMode::Existing && !present)
        return {QStringLiteral("Receipt %1 has just been deleted on another counter; nothing was "
                               "saved. Save again to store it as a new receipt.")
                    .arg(receipt.code),
                ReceiptField::Reference};
    const ReceiptRefusal refusal = checkNewLines(receipt);
    if (refusal.isRefused())
        return refusal;

    if (mode == SaveMode::New)
        insertHeader(receipt);
    else
        updateHeader(receipt);
    for (const ReceiptLine &line : receipt.lines) {
        if (!line.isStored())
            insertLine(receipt.code, line);
    }
    transaction.commit();
    return {};
}

void ReceiptStore::insertHeader(const Receipt &receipt) const
{
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO rcpt (rcode, rcptdt, rcpttm, customer, debtor, amount, "
                             "remark) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {receipt.code,
               storedDate(receipt.date),
               storedTime(receipt.time),
               receipt.paymentMode,
               receipt.receivedFrom,
               receipt.amount.toDouble(),
               receipt.remark});
}

void ReceiptStore::updateHeader(const Receipt &receipt) const
{
    Sql::exec(m_db,
              QStringLiteral("UPDATE rcpt SET rcptdt = ?, rcpttm = ?, customer = ?, debtor = ?, "
                             "amount = ?, remark = ? WHERE rcode = ?"),
              {storedDate(receipt.date),
               storedTime(receipt.time),
               receipt.paymentMode,
               receipt.receivedFrom,
               receipt.amount.toDouble(),
               receipt.remark,
               receipt.code});
    // regno names the last bill added by a later save.
    for (auto line = receipt.lines.crbegin(); line != receipt.lines.crend(); ++line) {
        if (!line->isStored()) {
            Sql::exec(m_db,
                      QStringLiteral("UPDATE rcpt SET regno = ? WHERE rcode = ?"),
                      {line->regNo, receipt.code});
            break;
        }
    }
}

void ReceiptStore::insertLine(qint64 receiptCode, const ReceiptLine &line) const
{
    Sql::exec(m_db,
              QStringLiteral(
                  "INSERT INTO rcpt1 (rcode, rcptno, regno, amount) VALUES (?, ?, ?, ?)"),
              {receiptCode, line.billNo, line.regNo, line.amount.roundedTo(2).toDouble()});
}

bool ReceiptStore::deleteLine(qint64 receiptCode, qint64 lineId) const
{
    QSqlQuery deleted = Sql::exec(m_db,
                                  QStringLiteral("DELETE FROM rcpt1 WHERE rref = ? AND rcode = ?"),
                                  {lineId, receiptCode});
    return deleted.numRowsAffected() > 0;
}

bool ReceiptStore::deleteReceipt(qint64 code) const
{
    TransactionGuard transaction(m_db);
    const int lines = Sql::exec(m_db, QStringLiteral("DELETE FROM rcpt1 WHERE rcode = ?"), {code})
                          .numRowsAffected();
    const int headers = Sql::exec(m_db, QStringLiteral("DELETE FROM rcpt WHERE rcode = ?"), {code})
                            .numRowsAffected();
    transaction.commit();
    return lines + headers > 0;
}

#include "ReceiptPrintQuery.h"

#include "Sql.h"

namespace ReceiptPrintQuery {

QSqlQuery rows(const QSqlDatabase &db, qint64 receiptCode)
{
    return Sql::exec(
        db,
        QStringLiteral("SELECT rcpt.rcode AS rcode, rcpt.rcptno AS rcptno, rcpt.rcptdt AS rcptdt, "
                       "rcpt.rcpttm AS rcpttm, rcpt.regno AS regno, customer.cuname AS cuname, "
                       "rcpt.cname AS cname, rcpt.amount AS amount, rcpt.remark AS remark, "
                       "cus.cuname AS debtor, rcpt1.rcptno AS billno, rcpt1.regno AS xregno, "
                       "rcpt1.amount AS rcptamount "
                       "FROM rcpt JOIN customer ON rcpt.customer = customer.cucode "
                       "JOIN rcpt1 ON rcpt.rcode = rcpt1.rcode "
                       "JOIN customer cus ON rcpt.debtor = cus.cucode "
                       "WHERE rcpt.rcode = ? ORDER BY rcpt1.rref"),
        {receiptCode});
}

void countPrint(const QSqlDatabase &db)
{
    Sql::exec(db,
              QStringLiteral("UPDATE DocCounter SET Counter = Counter + 1 WHERE DocType = ?"),
              {QStringLiteral("RECEIPT")});
}

} // namespace ReceiptPrintQuery

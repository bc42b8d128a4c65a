#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

// The rows a printed receipt is made of: one per line of the receipt, each carrying the
// header's fields (rcode, rcptno, rcptdt, rcpttm, regno, cuname of the Payment Mode, cname,
// amount, remark, debtor: the Received From party's name) and the line's own (billno, xregno,
// rcptamount), in the order the lines were stored. Throws DbError.
namespace ReceiptPrintQuery {

QSqlQuery rows(const QSqlDatabase &db, qint64 receiptCode);

// One more receipt sent to the printer: the 'RECEIPT' document counter.
void countPrint(const QSqlDatabase &db);

} // namespace ReceiptPrintQuery

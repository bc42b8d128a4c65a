#include "TallyBills.h"

#include "BillStore.h"
#include "Sql.h"
#include "TallyIdentity.h"

#include <optional>

namespace {

// One row per bill. A bill counts as posted when every line carries the mark, so a bill is
// never split in two by lines that differ in it.
const QString billSums = QStringLiteral(
    "SELECT bill.billno, bill.bdate, customer.cuname, SUM(COALESCE(bill.amount, 0)), "
    "SUM(COALESCE(bill.amount1, 0)), SUM(COALESCE(bill.stax, 0)), SUM(COALESCE(bill.disc, 0)), "
    "SUM(COALESCE(bill.addamt, 0)), "
    "MIN(CASE WHEN COALESCE(bill.posted, 0) = 0 THEN 0 ELSE 1 END) "
    "FROM bill JOIN customer ON bill.customer = customer.cucode ");
const QString billGroups = QStringLiteral(
    " GROUP BY bill.billno, bill.bdate, customer.cuname, bill.customer ");

Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

TallyBill readBill(const QSqlQuery &query)
{
    TallyBill bill;
    bill.billNo = query.value(0).toLongLong();
    bill.date = QDate::fromString(query.value(1).toString(), Qt::ISODate);
    bill.customerName = query.value(2).toString();
    bill.figures.nonTaxable = money(query.value(3));
    bill.figures.taxable = money(query.value(4));
    bill.figures.tax = money(query.value(5));
    bill.figures.discount = money(query.value(6));
    bill.figures.addOn = money(query.value(7));
    bill.posted = query.value(8).toInt() != 0;
    return bill;
}

} // namespace

TallyBills::TallyBills(const QSqlDatabase &db)
    : m_db(db)
{}

QList<TallyBill> TallyBills::list(const ExportPeriod &period, bool withPosted) const
{
    const QString having = withPosted
                               ? QString()
                               : QStringLiteral("HAVING MIN(CASE WHEN COALESCE(bill.posted, 0) = 0 "
                                                "THEN 0 ELSE 1 END) = 0 ");
    QSqlQuery query = Sql::exec(m_db,
                                billSums + QStringLiteral("WHERE bill.bdate BETWEEN ? AND ?")
                                    + billGroups + having
                                    + QStringLiteral("ORDER BY bill.bdate, bill.billno"),
                                {period.fromIso(), period.toIso()});
    QList<TallyBill> bills;
    while (query.next())
        bills.append(readBill(query));
    return bills;
}

QList<TallyVoucher> TallyBills::vouchers(qint64 billNo) const
{
    QSqlQuery query = Sql::exec(m_db,
                                billSums + QStringLiteral("WHERE bill.billno = ?")
                                    + billGroups
                                    // a bill's vouchers in a steady order: their ids count them
                                    + QStringLiteral("ORDER BY bill.bdate, bill.customer"),
                                {billNo});
    QList<TallyVoucher> vouchers;
    std::optional<TallyIdentity> identity;
    const TallyLedgers ledgers = TallyLedgers::read();
    while (query.next()) {
        const TallyBill bill = readBill(query);
        if (!identity)
            identity = TallyIdentity::of(m_db);
        TallyVoucher voucher;
        voucher.billNo = bill.billNo;
        voucher.remoteId = identity->voucherId(bill.billNo, int(vouchers.size()));
        voucher.date = bill.date;
        voucher.party = bill.customerName;
        voucher.figures = bill.figures;
        voucher.ledgers = ledgers;
        vouchers.append(voucher);
    }
    return vouchers;
}

void TallyBills::markPosted(qint64 billNo) const
{
    BillStore(m_db).markPosted(billNo);
}

bool TallyBills::isPosted(qint64 billNo) const
{
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT MIN(CASE WHEN COALESCE(posted, 0) = 0 THEN 0 ELSE 1 "
                                      "END) FROM bill WHERE billno = ?"),
                       {billNo})
               .toInt()
           == 1;
}

QStringList TallyBills::partyNames() const
{
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT cuname FROM customer "
                                               "WHERE TRIM(COALESCE(cuname, '')) <> '' "
                                               "ORDER BY LOWER(cuname), cuname"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

#include "LedgraExport.h"

#include "LedgraAttachment.h"
#include "LedgraKeys.h"
#include "Money.h"
#include "Numbers.h"
#include "Settings.h"
#include "Sql.h"
#include "TransactionGuard.h"

namespace {

LedgraExport::Outcome refused(const QString &message)
{
    return {false, message, {}, 0};
}

qint64 accountNumber(const QVariant &value)
{
    return Numbers::leadingWhole(value.toString());
}

} // namespace

LedgraSettings LedgraSettings::read()
{
    return {ReadIniValue(LedgraKeys::DataFile),
            ReadIniValue(LedgraKeys::SalesAccount),
            ReadIniValue(LedgraKeys::TaxAccount)};
}

LedgraExport::LedgraExport(const QSqlDatabase &db)
    : m_db(db)
{}

LedgraExport::Outcome LedgraExport::run(const ExportPeriod &period,
                                        const LedgraSettings &settings) const
{
    const LedgraAttachment ledgra(m_db, settings.dataFile);
    if (!ledgra.refusal().isEmpty())
        return refused(ledgra.refusal());

    TransactionGuard transaction(m_db);
    gatherSums(period,
               Numbers::leadingWhole(settings.salesAccount),
               Numbers::leadingWhole(settings.taxAccount));
    if (Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tmpledgra")).toInt() == 0)
        return refused(
            QStringLiteral("There are no bills from %1: nothing was exported.").arg(period.text()));
    if (!accountsDefined())
        return refused(QStringLiteral("Some of the accounts are not defined with Ledgra Code"));

    const qint64 recordNo = Sql::scalar(m_db,
                                        QStringLiteral(
                                            "SELECT COALESCE(MAX(recno), 0) + 1 FROM ledgra.trans"))
                                .toLongLong();
    QSqlQuery type = Sql::exec(m_db,
                               QStringLiteral(
                                   "SELECT lastno, prefix FROM ledgra.entype WHERE code = 'S'"));
    if (!type.next())
        return refused(QStringLiteral("The Ledgra data file has no sales voucher type: entype "
                                      "holds no row with code 'S'."));
    const qint64 voucherNo = type.value(0).toLongLong() + 1;
    const QString voucher = type.value(1).toString() + QString::number(voucherNo);
    type.finish();

    Sql::exec(m_db,
              QStringLiteral("UPDATE tmpledgra SET recno = ?, vouch_no = ?"),
              {recordNo, voucher});
    const int lines = copyToLedgra();
    Sql::exec(m_db,
              QStringLiteral("UPDATE ledgra.entype SET lastno = ? WHERE code = 'S'"),
              {voucherNo});
    transaction.commit();
    return {true, QStringLiteral("Update sucessfull"), voucher, lines};
}

void LedgraExport::gatherSums(const ExportPeriod &period,
                              qint64 salesAccount,
                              qint64 taxAccount) const
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM tmpledgra"));
    // Bills of customer -1 are not sales; the add-on is not part of the journal.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO tmpledgra (tdate, cbaccount, account, amount, dr_cr) "
                             "SELECT bill.bdate, customer.LedgraCode, ?, "
                             "SUM(COALESCE(bill.amount, 0) + COALESCE(bill.amount1, 0) "
                             "+ COALESCE(bill.stax, 0) - COALESCE(bill.disc, 0)), 'DR' "
                             "FROM bill JOIN customer ON bill.customer = customer.cucode "
                             "WHERE bill.bdate BETWEEN ? AND ? AND bill.customer <> -1 "
                             "GROUP BY bill.bdate, customer.LedgraCode"),
              {salesAccount, period.fromIso(), period.toIso()});
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO tmpledgra (tdate, cbaccount, account, amount, dr_cr) "
                             "SELECT bill.bdate, ?, ?, SUM(bill.stax), 'CR' FROM bill "
                             "WHERE bill.bdate BETWEEN ? AND ? AND bill.stax <> 0 "
                             "AND bill.customer <> -1 GROUP BY bill.bdate"),
              {taxAccount, salesAccount, period.fromIso(), period.toIso()});
}

bool LedgraExport::accountsDefined() const
{
    // A customer without a Ledgra code, or an account setting that is empty or no number.
    QSqlQuery rows = Sql::exec(m_db, QStringLiteral("SELECT cbaccount, account FROM tmpledgra"));
    while (rows.next()) {
        if (accountNumber(rows.value(0)) == 0 || accountNumber(rows.value(1)) == 0)
            return false;
    }
    return true;
}

int LedgraExport::copyToLedgra() const
{
    // One head per day; lines of no or negative amount are left out of both tables.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO ledgra.trans (entype, recno, tdate, vouch_no, accode) "
                             "SELECT 'S', recno, tdate, vouch_no, account FROM tmpledgra "
                             "WHERE amount > 0 GROUP BY recno, tdate, vouch_no, account "
                             "ORDER BY recno, tdate"));
    QSqlQuery rows = Sql::exec(m_db,
                               QStringLiteral(
                                   "SELECT recno, cbaccount, amount, dr_cr, bnarrat FROM tmpledgra "
                                   "WHERE amount > 0 ORDER BY tdate, account, cbaccount, dr_cr"));
    int lines = 0;
    while (rows.next()) {
        // Ledgra keeps whole units; the half goes to the even neighbour, as every rounding here.
        const qint64 amount = Money::fromDouble(rows.value(2).toDouble()).roundedWhole();
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO ledgra.trans1 (ref, accode, amount, dr_cr, bnarrat) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {rows.value(0), rows.value(1), amount, rows.value(3), rows.value(4)});
        ++lines;
    }
    return lines;
}

#include "LedgraExport.h"

#include "BillSql.h"
#include "CrashPoint.h"
#include "ExportLock.h"
#include "LedgraBatches.h"
#include "LedgraFile.h"
#include "LedgraKeys.h"
#include "Numbers.h"
#include "Settings.h"
#include "Sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// An export of a month takes a moment: a second one waits for it, then finds it done.
constexpr int LockWaitMs = 20000;

LedgraExport::Outcome refused(const QString &message)
{
    return {false, message, {}, 0};
}

bool accountsDefined(const QList<LedgraLine> &lines)
{
    // A customer without a Ledgra code, or an account setting that is empty or no number.
    return std::none_of(lines.cbegin(), lines.cend(), [](const LedgraLine &line) {
        return line.otherAccount == 0 || line.salesAccount == 0;
    });
}

int positiveLines(const QList<LedgraLine> &lines)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const LedgraLine &line) {
        return line.amount > Money();
    }));
}

QString exportedBefore(const LedgraBatches::Batch &batch)
{
    return QStringLiteral("The bills from %1 went to Ledgra before, as voucher %2: nothing was "
                          "exported. To export them again, delete that voucher in Ledgra first.")
        .arg(batch.period.text(), batch.numbers.voucher);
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
    , m_lockWaitMs(LockWaitMs)
{}

LedgraExport::Outcome LedgraExport::run(const ExportPeriod &period,
                                        const LedgraSettings &settings) const
{
    LedgraFile ledgra(settings.dataFile);
    if (!ledgra.refusal().isEmpty())
        return refused(ledgra.refusal());
    // From the look at what went to Ledgra before to the batch's record, one export at a time:
    // two of one period would both find nothing before them. Pending batches are another
    // run's work while it runs, so they are settled under the lock too.
    const ExportLock lock(m_db, ExportLock::Target::Ledgra, m_lockWaitMs);
    if (!lock.held())
        return refused(lock.refusal());
    const LedgraBatches batches(m_db);
    batches.settle(ledgra);
    if (const auto earlier = batches.overlapping(period, ledgra))
        return refused(exportedBefore(*earlier));

    // Ledgra's write lock first: nobody takes the numbers between reading and using them.
    ledgra.begin();
    const QList<LedgraLine> lines = sums(period,
                                         Numbers::leadingWhole(settings.salesAccount),
                                         Numbers::leadingWhole(settings.taxAccount));
    if (lines.isEmpty())
        return refused(
            QStringLiteral("There are no bills from %1: nothing was exported.").arg(period.text()));
    if (!accountsDefined(lines))
        return refused(QStringLiteral("Some of the accounts are not defined with Ledgra Code"));
    const std::optional<LedgraNumbers> numbers = ledgra.nextNumbers();
    if (!numbers)
        return refused(QStringLiteral("The Ledgra data file has no sales voucher type: entype "
                                      "holds no row with code 'S'."));

    const qint64 batch = batches.addPending(period, *numbers, positiveLines(lines));
    CrashPoint::here("ledgra-pending");
    int written = 0;
    try {
        written = ledgra.write(lines, *numbers);
        CrashPoint::here("ledgra-written");
        ledgra.commit();
    } catch (const DbError &) {
        ledgra.rollback();
        batches.forget(batch);
        throw;
    }
    CrashPoint::here("ledgra-committed");
    batches.markPosted(batch, lines, *numbers);
    return {true, QStringLiteral("Update sucessfull"), numbers->voucher, written};
}

QList<LedgraLine> LedgraExport::sums(const ExportPeriod &period,
                                     qint64 salesAccount,
                                     qint64 taxAccount) const
{
    // Bills of customer -1 are not sales. A customer owes what the bills charged, the add-on
    // and the round-off included. The customer lines with the tax lines, in the order Ledgra
    // receives them.
    const QString customers
        = QStringLiteral("SELECT b.bdate AS tdate, customer.LedgraCode AS cbaccount, "
                         "SUM(b.charged) AS amount, "
                         "'DR' AS dr_cr FROM %1 b JOIN customer ON b.customer = customer.cucode "
                         "GROUP BY b.bdate, customer.LedgraCode")
              .arg(BillSql::chargedBills(
                  QStringLiteral("bill.bdate BETWEEN ? AND ? AND bill.customer <> -1")));
    QSqlQuery query = Sql::exec(
        m_db,
        QStringLiteral("SELECT tdate, cbaccount, amount, dr_cr FROM (") + customers
            + QStringLiteral(" UNION ALL SELECT bill.bdate, CAST(? AS BIGINT), SUM(bill.stax), "
                             "'CR' FROM bill WHERE bill.bdate BETWEEN ? AND ? AND bill.stax <> 0 "
                             "AND bill.customer <> -1 GROUP BY bill.bdate) AS lines "
                             "ORDER BY tdate, cbaccount, dr_cr"),
        {period.fromIso(), period.toIso(), taxAccount, period.fromIso(), period.toIso()});
    QList<LedgraLine> lines;
    while (query.next())
        lines.append({QDate::fromString(query.value(0).toString(), Qt::ISODate),
                      Numbers::leadingWhole(query.value(1).toString()),
                      salesAccount,
                      Money::fromDouble(query.value(2).toDouble()),
                      query.value(3).toString()});
    return lines;
}

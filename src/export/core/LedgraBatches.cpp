#include "LedgraBatches.h"

#include "Clock.h"
#include "LedgraFile.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace {

QDate storedDate(const QVariant &value)
{
    return QDate::fromString(value.toString(), Qt::ISODate);
}

} // namespace

LedgraBatches::LedgraBatches(const QSqlDatabase &db)
    : m_db(db)
{}

QList<LedgraBatches::Batch> LedgraBatches::batches(const QString &condition,
                                                   const QVariantList &values) const
{
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT batch, datefrom, dateto, recno, vouch_no, "
                                               "vouchno, lines FROM LedgraBatch WHERE ")
                                    + condition + QStringLiteral(" ORDER BY batch"),
                                values);
    QList<Batch> found;
    while (query.next()) {
        Batch batch;
        batch.id = query.value(0).toLongLong();
        batch.period = {storedDate(query.value(1)), storedDate(query.value(2))};
        batch.numbers = {query.value(3).toLongLong(),
                         query.value(5).toLongLong(),
                         query.value(4).toString()};
        batch.lines = query.value(6).toInt();
        found.append(batch);
    }
    return found;
}

void LedgraBatches::settle(const LedgraFile &ledgra) const
{
    for (const Batch &batch : batches(QStringLiteral("posted = 0"), {})) {
        if (ledgra.holds(batch.numbers, batch.lines))
            Sql::exec(m_db,
                      QStringLiteral("UPDATE LedgraBatch SET posted = 1 WHERE batch = ?"),
                      {batch.id});
        else
            forget(batch.id);
    }
}

std::optional<LedgraBatches::Batch> LedgraBatches::overlapping(const ExportPeriod &period,
                                                               const LedgraFile &ledgra) const
{
    const QList<Batch> earlier = batches(QStringLiteral("posted = 1 AND datefrom <= ? AND "
                                                        "dateto >= ?"),
                                         {period.toIso(), period.fromIso()});
    for (const Batch &batch : earlier) {
        if (ledgra.holds(batch.numbers, batch.lines))
            return batch;
    }
    return std::nullopt;
}

qint64 LedgraBatches::addPending(const ExportPeriod &period,
                                 const LedgraNumbers &numbers,
                                 int lines) const
{
    QSqlQuery insert
        = Sql::exec(m_db,
                    QStringLiteral("INSERT INTO LedgraBatch (datefrom, dateto, recno, vouch_no, "
                                   "vouchno, lines, posted, made) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                    {period.fromIso(),
                     period.toIso(),
                     numbers.record,
                     numbers.voucher,
                     numbers.voucherNo,
                     lines,
                     Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return insert.lastInsertId().toLongLong();
}

void LedgraBatches::markPosted(qint64 id,
                               const QList<LedgraLine> &lines,
                               const LedgraNumbers &numbers) const
{
    TransactionGuard transaction(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM tmpledgra"));
    for (const LedgraLine &line : lines)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO tmpledgra (tdate, cbaccount, account, amount, "
                                 "dr_cr, recno, vouch_no) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {line.date.toString(Qt::ISODate),
                   line.otherAccount,
                   line.salesAccount,
                   line.amount.toDouble(),
                   line.debitOrCredit,
                   numbers.record,
                   numbers.voucher});
    Sql::exec(m_db, QStringLiteral("UPDATE LedgraBatch SET posted = 1 WHERE batch = ?"), {id});
    transaction.commit();
}

void LedgraBatches::forget(qint64 id) const
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM LedgraBatch WHERE batch = ?"), {id});
}

#include "RectifyREBILLError.h"

#include "BillHeader.h"
#include "BillStore.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QHash>
#include <QStringList>

namespace {

// What tells two bills under one number apart: a bill's lines are written at one moment, for
// one table, so they share these; a correction cut short differs in the others.
QString billOf(const QSqlQuery &line)
{
    QStringList parts;
    for (int column = 1; column <= 4; ++column) {
        const QVariant value = line.value(column);
        parts << (value.isNull() ? QStringLiteral("\u0001") : value.toString());
    }
    return parts.join(u'\u001f');
}

// The line codes of each bill under the number, the bill of the first line first.
QList<QList<qint64>> billsUnder(const QSqlDatabase &db, qint64 number)
{
    QSqlQuery lines = Sql::exec(db,
                                QStringLiteral("SELECT bcode, bdate, btime, ttime, tabno FROM bill "
                                               "WHERE billno = ? ORDER BY bcode"),
                                {number});
    QStringList order;
    QHash<QString, QList<qint64>> codes;
    while (lines.next()) {
        const QString bill = billOf(lines);
        if (!codes.contains(bill))
            order << bill;
        codes[bill] << lines.value(0).toLongLong();
    }
    QList<QList<qint64>> bills;
    for (const QString &bill : std::as_const(order))
        bills << codes.value(bill);
    return bills;
}

void alignHeaders(const QSqlDatabase &db, qint64 number)
{
    QSqlQuery first = Sql::exec(db,
                                QStringLiteral("SELECT %1 FROM bill WHERE billno = ? ORDER BY "
                                               "bcode LIMIT 1")
                                    .arg(BillHeader::columns()),
                                {number});
    if (!first.next())
        return;
    BillHeader header = BillHeader::fromRow(first);
    header.postedStayra = Sql::scalar(db,
                                      QStringLiteral("SELECT max(coalesce(PostedStayra, 0)) <> 0 "
                                                     "FROM bill WHERE billno = ?"),
                                      {number})
                              .toBool();
    BillStore(db).alignHeader(header);
}

} // namespace

QList<BillRenumbering> RectifyREBILLError(const QSqlDatabase &db)
{
    TransactionGuard transaction(db);
    const QList<qint64> numbers = BillHeader::numbersWithSeveralHeaders(db);
    BillStore store(db);
    qint64 next = store.nextNumber();
    QList<BillRenumbering> renumbered;
    QList<qint64> repaired;
    for (const qint64 number : numbers) {
        const QList<QList<qint64>> bills = billsUnder(db, number);
        repaired << number;
        for (qsizetype b = 1; b < bills.size(); ++b) {
            store.moveLines(bills.at(b), number, next);
            renumbered.append({number, next});
            repaired << next++;
        }
    }
    for (const qint64 number : std::as_const(repaired))
        alignHeaders(db, number);
    transaction.commit();
    return renumbered;
}

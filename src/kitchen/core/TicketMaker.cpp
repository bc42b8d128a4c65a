/*
 * Turns a table's running order into kitchen tickets inside one transaction. It locks the table
 * and reads the order from bill1, with each item's station through itmgrp, and what was told from
 * kotsent, then diffs them with TicketDiff. It writes one kot row per station, each with its own
 * number from DocCounter, plus its kotline rows, and writes that number on each changed order
 * line. It then records the whole order as told through OrderBook and commits. Returns the new
 * ticket ids, or an empty list when nothing changed.
 */
#include "TicketMaker.h"

#include "OrderBook.h"
#include "Sql.h"
#include "TicketDiff.h"
#include "TransactionGuard.h"

#include <QMap>
#include <QSqlQuery>

namespace {

using TicketDiff::OrderLineState;

// Quantities pass through double on the way into Money.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// Rows of line code, item, name, station and quantity.
QList<OrderLineState> statesOf(QSqlQuery &query)
{
    // Both queries below must select their columns in this order.
    QList<OrderLineState> lines;
    while (query.next())
        lines.append({query.value(0).toLongLong(),
                      query.value(1).toLongLong(),
                      query.value(2).toString(),
                      query.value(3).toLongLong(),
                      money(query.value(4))});
    return lines;
}

// The running order, each line with the station its item's group sends it to (a station that
// is no longer in the master counts as none).
QList<OrderLineState> orderOf(const QSqlDatabase &db, qint64 tableCode)
{
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral(
                                    "SELECT bill1.bcode, bill1.item, itmmast.iname, "
                                    "coalesce(station.scode, 0), bill1.qty FROM bill1 JOIN "
                                    "itmmast ON bill1.item = itmmast.icode LEFT JOIN itmgrp ON "
                                    "itmmast.igroup = itmgrp.gcode LEFT JOIN station ON "
                                    "itmgrp.station = station.scode WHERE bill1.tabno = ? ORDER "
                                    "BY bill1.bcode"),
                                {tableCode});
    return statesOf(query);
}

QList<OrderLineState> toldOf(const QSqlDatabase &db, qint64 tableCode)
{
    // coalesce gives an empty name for an item no longer in itmmast. The station is the one stored
    // when the line was told, not the item's current one.
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT kotsent.line, kotsent.item, "
                                               "coalesce(itmmast.iname, ''), kotsent.station, "
                                               "kotsent.qty FROM kotsent LEFT JOIN itmmast ON "
                                               "kotsent.item = itmmast.icode WHERE "
                                               "kotsent.tabno = ? ORDER BY kotsent.ksid"),
                                {tableCode});
    return statesOf(query);
}

} // namespace

TicketMaker::TicketMaker(const QSqlDatabase &db)
    : m_db(db)
{}

qint64 TicketMaker::nextNumber()
{
    // The counter's row is written first, so a second counter waits here for this one's number.
    Sql::exec(m_db,
              QStringLiteral("UPDATE DocCounter SET Counter = Counter + 1 WHERE DocType = 'KOT'"));
    return Sql::scalar(m_db, QStringLiteral("SELECT Counter FROM DocCounter WHERE DocType = 'KOT'"))
        .toLongLong();
}

QList<qint64> TicketMaker::makeFor(qint64 tableCode, const Sender &sender)
{
    // Everything below runs under one transaction that is committed only at the end. The early
    // return with no changes leaves without committing.
    TransactionGuard transaction(m_db);
    OrderBook book(m_db);
    book.lockTables({tableCode});
    const QList<OrderLineState> order = orderOf(m_db, tableCode);
    const QList<TicketDiff::Change> changes = TicketDiff::between(order, toldOf(m_db, tableCode));
    if (changes.isEmpty())
        return {};
    QSqlQuery table = Sql::exec(m_db,
                                QStringLiteral("SELECT tno, persons FROM tabmast WHERE tcode = ?"),
                                {tableCode});
    const bool found = table.next();
    // When the table row is missing, the name falls back to the table code as a number and persons
    // to 0.
    const QString tableName = found ? table.value(0).toString() : QString::number(tableCode);
    const qint64 persons = found ? table.value(1).toLongLong() : 0;

    // QMap iterates stations in ascending code order, so tickets and their numbers follow that
    // order, for example station 2 before station 5.
    QMap<qint64, QList<TicketDiff::Change>> byStation;
    for (const TicketDiff::Change &change : changes)
        byStation[change.stationCode].append(change);
    QList<qint64> made;
    for (auto station = byStation.cbegin(); station != byStation.cend(); ++station) {
        const qint64 number = nextNumber();
        QSqlQuery inserted
            = Sql::exec(m_db,
                        QStringLiteral(
                            "INSERT INTO kot (kotno, tabno, tname, station, persons, cashier, "
                            "kdate, ktime, reprint, status, tries) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "0, 0, 0) RETURNING kotid"),
                        {number,
                         tableCode,
                         tableName,
                         station.key(),
                         persons,
                         sender.cashier,
                         sender.date.toString(Qt::ISODate),
                         sender.time.toString(QStringLiteral("HH:mm:ss"))});
        // RETURNING yields the new kotid. finish releases the query before the line inserts run.
        inserted.next();
        const qint64 id = inserted.value(0).toLongLong();
        inserted.finish();
        for (const TicketDiff::Change &change : *station) {
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO kotline (kotid, item, iname, qty, void) VALUES "
                                     "(?, ?, ?, ?, ?)"),
                      {id,
                       change.line.itemCode,
                       change.line.itemName,
                       change.line.quantity.toDouble(),
                       change.line.isVoid ? 1 : 0});
            // Void lines for removed or swapped items carry line code 0 and mark no order line;
            // every other changed line gets the ticket number.
            if (change.lineCode != 0)
                book.numberLine(tableCode, change.lineCode, QString::number(number));
        }
        made.append(id);
    }
    // The kitchen now knows the order as it stands.
    QList<OrderBook::KitchenLine> told;
    // The told record is built from the whole order, not only from the changes. Lines with no
    // station are left out, as TicketDiff ignores them.
    for (const OrderLineState &line : order) {
        if (line.stationCode != 0)
            told.append({line.lineCode, line.itemCode, line.stationCode, line.quantity});
    }
    // Recorded before commit, so the tickets and the told state are saved together.
    book.recordKitchenTold(tableCode, told);
    transaction.commit();
    return made;
}

#include "OrderBook.h"

#include "BillStore.h"
#include "OrderRanges.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace {

Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// The screens refuse these as they are typed; a line that still gets here out of range is a
// fault of the caller, and nothing of the order is written.
void checkRanges(const OrderEdit &edit)
{
    QList<OrderLine> written = edit.changes.added;
    for (const OrderLinesModel::Change &change : edit.changes.changed)
        written.append(change.after);
    for (const OrderLine &line : written) {
        if (!line.itemCode || !line.quantity || !OrderRanges::quantity().contains(*line.quantity))
            throw DbError(0,
                          OrderRanges::quantity().refusal(
                              QStringLiteral("Qty. of %1").arg(line.itemName)));
    }
    if (edit.personsChanged() && !OrderRanges::persons().contains(Money::fromWhole(edit.persons)))
        throw DbError(0, OrderRanges::persons().refusal(QStringLiteral("Persons")));
}

} // namespace

OrderBook::OrderBook(const QSqlDatabase &db)
    : m_db(db)
{}

TableOrder OrderBook::order(qint64 tableCode) const
{
    TableOrder order;
    order.tableCode = tableCode;
    QSqlQuery table = Sql::exec(m_db,
                                QStringLiteral("SELECT flag, persons, disc, ttime FROM tabmast "
                                               "WHERE tcode = ?"),
                                {tableCode});
    if (table.next()) {
        order.occupied = table.value(0).toLongLong() == 1;
        order.persons = table.value(1).toLongLong();
        order.addOnPercent = money(table.value(2));
        order.openingTime = table.value(3).toString();
    }
    QSqlQuery lines = Sql::exec(m_db,
                                QStringLiteral("SELECT bill1.bcode, itmmast.icode, itmmast.iname, "
                                               "itmmast.stax, bill1.qty, itmmast.rate, "
                                               "bill1.KOTNo FROM bill1 JOIN itmmast ON "
                                               "bill1.item = itmmast.icode WHERE bill1.tabno = ? "
                                               "ORDER BY bill1.bcode"),
                                {tableCode});
    while (lines.next()) {
        OrderLine line;
        line.lineCode = lines.value(0).toLongLong();
        line.itemCode = lines.value(1).toLongLong();
        line.itemName = lines.value(2).toString();
        line.taxable = lines.value(3).toLongLong() != 0;
        line.quantity = money(lines.value(4));
        line.rate = money(lines.value(5)); // the master's rate, whatever the line was taken at
        line.amount = line.quantity->times(*line.rate);
        line.kotNo = lines.value(6).toString();
        order.lines.append(line);
    }
    return order;
}

QList<CatalogueItem> OrderBook::catalogue() const
{
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT icode, iname, rate, stax FROM itmmast "
                                               "ORDER BY iname, icode"));
    QList<CatalogueItem> items;
    while (query.next())
        items.append({query.value(0).toLongLong(),
                      query.value(1).toString(),
                      money(query.value(2)),
                      query.value(3).toLongLong() != 0});
    return items;
}

qint64 OrderBook::proposedBillNumber() const
{
    // A number typed beyond the range long ago must not push every proposal out of it.
    const qint64 highest = OrderRanges::billNumber().highest.roundedWhole();
    const qint64 next = BillStore(m_db).nextNumber(highest);
    return next <= highest ? next : 0;
}

bool OrderBook::isOccupied(qint64 tableCode) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT flag FROM tabmast WHERE tcode = ?"), {tableCode})
               .toLongLong()
           == 1;
}

bool OrderBook::openIfFree(qint64 tableCode, qint64 persons, const QString &openingTime)
{
    return Sql::exec(m_db,
                     QStringLiteral("UPDATE tabmast SET flag = 1, persons = ?, ttime = ? "
                                    "WHERE tcode = ? AND coalesce(flag, 0) <> 1"),
                     {persons, openingTime, tableCode})
               .numRowsAffected()
           > 0;
}

bool OrderBook::freeIfEmpty(qint64 tableCode)
{
    return Sql::exec(m_db,
                     QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ? AND NOT EXISTS "
                                    "(SELECT 1 FROM bill1 JOIN itmmast ON bill1.item = "
                                    "itmmast.icode WHERE bill1.tabno = ?)"),
                     {tableCode, tableCode})
               .numRowsAffected()
           > 0;
}

bool OrderBook::ratesStand(const OrderEdit &edit) const
{
    QList<OrderLine> typed = edit.changes.added;
    for (const OrderLinesModel::Change &change : edit.changes.changed)
        typed.append(change.after);
    for (const OrderLine &line : typed) {
        const QVariant rate = Sql::scalar(m_db,
                                          QStringLiteral(
                                              "SELECT rate FROM itmmast WHERE icode = ?"),
                                          {line.itemCode.value_or(0)});
        if (!rate.isValid() || money(rate) != line.rate)
            return false;
    }
    return true;
}

OrderBook::OrderState OrderBook::stateOf(const OrderEdit &edit, bool wholeOrder) const
{
    const TableOrder stored = order(edit.tableCode);
    if (!stored.occupied || stored.openingTime != edit.openingTime)
        return OrderState::Gone;
    const LinesByCode byCode = linesByCode(stored);
    bool anyLeft = edit.readLines.isEmpty();
    for (const OrderLine &line : edit.readLines)
        anyLeft = anyLeft || byCode.contains(line.lineCode);
    if (!anyLeft)
        return OrderState::Gone;

    if (wholeOrder) {
        if (stored.lines.size() != edit.readLines.size())
            return OrderState::Changed;
        // A bill must also be at the rates shown; a save writes its own.
        for (const OrderLine &line : edit.readLines) {
            if (!standsAsRead(byCode, line, true))
                return OrderState::Changed;
        }
        return ratesStand(edit) ? OrderState::AsRead : OrderState::Changed;
    }
    return firstChangedElsewhere(byCode, edit) ? OrderState::Changed : OrderState::AsRead;
}

void OrderBook::applyChanges(const OrderEdit &edit)
{
    checkRanges(edit);
    const qint64 table = edit.tableCode;
    for (const OrderLine &line : edit.changes.removed)
        Sql::exec(m_db,
                  QStringLiteral("DELETE FROM bill1 WHERE bcode = ? AND tabno = ?"),
                  {line.lineCode, table});
    for (const OrderLinesModel::Change &change : edit.changes.changed) {
        const OrderLine &line = change.after;
        Sql::exec(m_db,
                  QStringLiteral("UPDATE bill1 SET item = ?, qty = ?, rate = ?, KOTNo = ? "
                                 "WHERE bcode = ? AND tabno = ?"),
                  {*line.itemCode,
                   line.quantity.value_or(Money()).toDouble(),
                   line.rate.value_or(Money()).toDouble(),
                   edit.kotNo,
                   line.lineCode,
                   table});
    }
    if (edit.kotChanged()) {
        for (const OrderLine &line : edit.readLines)
            Sql::exec(m_db,
                      QStringLiteral("UPDATE bill1 SET KOTNo = ? WHERE bcode = ? AND tabno = ?"),
                      {edit.kotNo, line.lineCode, table});
    }
    for (const OrderLine &line : edit.changes.added)
        Sql::exec(m_db,
                  QStringLiteral(
                      "INSERT INTO bill1 (item, qty, rate, tabno, KOTNo) VALUES (?, ?, ?, ?, ?)"),
                  {*line.itemCode,
                   line.quantity.value_or(Money()).toDouble(),
                   line.rate.value_or(Money()).toDouble(),
                   table,
                   edit.kotNo});
    if (edit.personsChanged())
        Sql::exec(m_db,
                  QStringLiteral("UPDATE tabmast SET persons = ? WHERE tcode = ?"),
                  {edit.persons, table});
}

std::optional<OrderLine> OrderBook::conflictOf(const OrderEdit &edit) const
{
    const TableOrder stored = order(edit.tableCode);
    return firstChangedElsewhere(stored.occupied ? linesByCode(stored) : LinesByCode(), edit);
}

OrderBook::LinesByCode OrderBook::linesByCode(const TableOrder &stored)
{
    LinesByCode byCode;
    for (const OrderLine &line : stored.lines)
        byCode.insert(line.lineCode, line);
    return byCode;
}

bool OrderBook::standsAsRead(const LinesByCode &stored, const OrderLine &read, bool withRate)
{
    const auto found = stored.constFind(read.lineCode);
    if (found == stored.constEnd())
        return false;
    return found->itemCode == read.itemCode && found->quantity == read.quantity
           && (!withRate || found->rate == read.rate);
}

std::optional<OrderLine> OrderBook::firstChangedElsewhere(const LinesByCode &stored,
                                                          const OrderEdit &edit)
{
    for (const OrderLinesModel::Change &change : edit.changes.changed) {
        if (!standsAsRead(stored, change.before, false))
            return change.before;
    }
    for (const OrderLine &line : edit.changes.removed) {
        if (!standsAsRead(stored, line, false))
            return line;
    }
    return std::nullopt;
}

void OrderBook::lockTables(QList<qint64> tableCodes) const
{
    // Always in one order, so that two counters moving orders between two tables never wait
    // for each other.
    std::sort(tableCodes.begin(), tableCodes.end());
    for (const qint64 code : tableCodes)
        Sql::exec(m_db,
                  QStringLiteral("SELECT flag FROM tabmast WHERE tcode = ?")
                      + SqlDialect::forUpdate(m_db),
                  {code});
}

OrderBook::OrderState OrderBook::saveChanges(const OrderEdit &edit)
{
    TransactionGuard transaction(m_db);
    lockTables({edit.tableCode});
    const OrderState state = stateOf(edit, false);
    if (state != OrderState::AsRead)
        return state;
    applyChanges(edit);
    transaction.commit();
    return state;
}

OrderBook::OrderState OrderBook::moveOrder(const OrderEdit &edit, qint64 toTable)
{
    TransactionGuard transaction(m_db);
    lockTables({edit.tableCode, toTable});
    const OrderState state = stateOf(edit, false);
    if (state != OrderState::AsRead)
        return state;
    applyChanges(edit);
    const qint64 from = edit.tableCode;
    if (toTable != from) {
        if (!isOccupied(toTable))
            Sql::exec(m_db,
                      QStringLiteral("UPDATE tabmast SET persons = (SELECT persons FROM tabmast "
                                     "WHERE tcode = ?), ttime = (SELECT ttime FROM tabmast WHERE "
                                     "tcode = ?) WHERE tcode = ?"),
                      {from, from, toTable});
        Sql::exec(m_db,
                  QStringLiteral("UPDATE bill1 SET tabno = ? WHERE tabno = ?"),
                  {toTable, from});
        // The kitchen has cooked these lines already, whichever table they are on.
        Sql::exec(m_db,
                  QStringLiteral("UPDATE kotsent SET tabno = ? WHERE tabno = ?"),
                  {toTable, from});
        Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {from});
        Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 1 WHERE tcode = ?"), {toTable});
    }
    transaction.commit();
    return state;
}

std::optional<Money> OrderBook::accountDiscount(qint64 customerCode) const
{
    const QVariant discount = Sql::scalar(m_db,
                                          QStringLiteral("SELECT discperc FROM customer WHERE "
                                                         "cucode > 0 AND cucode = ?"),
                                          {customerCode});
    if (!discount.isValid())
        return std::nullopt;
    return money(discount);
}

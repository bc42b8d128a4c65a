#include "OrderBook.h"

#include "BillStore.h"
#include "OrderRanges.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QHash>
#include <QSet>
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
    // Held first: a server's check of the lines would not see a line another counter is adding.
    TransactionGuard transaction(m_db);
    lockTables({tableCode});
    const bool freed = Sql::exec(m_db,
                                 QStringLiteral(
                                     "UPDATE tabmast SET flag = 0 WHERE tcode = ? AND "
                                     "NOT EXISTS (SELECT 1 FROM bill1 JOIN itmmast ON "
                                     "bill1.item = itmmast.icode WHERE bill1.tabno = ?)"),
                                 {tableCode, tableCode})
                           .numRowsAffected()
                       > 0;
    transaction.commit();
    return freed;
}

QString OrderBook::tableName(qint64 tableCode) const
{
    const QVariant name = Sql::scalar(m_db,
                                      QStringLiteral("SELECT tno FROM tabmast WHERE tcode = ?"),
                                      {tableCode});
    return name.isValid() ? name.toString() : QString::number(tableCode);
}

void OrderBook::checkLineEntry(const LineEntry &line) const
{
    if (!OrderRanges::quantity().contains(line.quantity))
        throw DbError(0, OrderRanges::quantity().refusal(QStringLiteral("Qty")));
    if (!Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM itmmast WHERE icode = ?"), {line.itemCode})
             .isValid())
        throw DbError(0,
                      QStringLiteral("The item of this line is no longer in the item master; "
                                     "choose another item."));
}

void OrderBook::checkStandsAsRead(qint64 lineCode, const LineEntry &read) const
{
    QSqlQuery stored = Sql::exec(m_db,
                                 QStringLiteral(
                                     "SELECT tabno, item, qty FROM bill1 WHERE bcode = ?"),
                                 {lineCode});
    const bool stands = stored.next() && stored.value(0).toLongLong() == read.tableCode
                        && stored.value(1).toLongLong() == read.itemCode
                        && money(stored.value(2)) == read.quantity;
    if (!stands)
        throw DbError(0,
                      QStringLiteral("This line of table %1 was changed, billed or removed at "
                                     "another counter since it was shown here; nothing was "
                                     "written. Refresh shows the lines as they are now.")
                          .arg(tableName(read.tableCode)));
}

qint64 OrderBook::addLine(const LineEntry &line, const std::optional<TableOpening> &opening)
{
    TransactionGuard transaction(m_db);
    lockTables({line.tableCode});
    checkLineEntry(line);
    if (!isOccupied(line.tableCode)) {
        if (!opening)
            throw DbError(0,
                          QStringLiteral("Table %1 has no running order now: it was billed, "
                                         "moved or freed at another counter. Update again to "
                                         "open it with its persons.")
                              .arg(tableName(line.tableCode)));
        if (!OrderRanges::persons().contains(Money::fromWhole(opening->persons)))
            throw DbError(0, OrderRanges::persons().refusal(QStringLiteral("Persons")));
        openIfFree(line.tableCode, opening->persons, opening->openingTime);
    }
    QSqlQuery inserted = Sql::exec(m_db,
                                   QStringLiteral("INSERT INTO bill1 (item, qty, rate, tabno) "
                                                  "SELECT icode, ?, rate, ? FROM itmmast WHERE "
                                                  "icode = ? RETURNING bcode"),
                                   {line.quantity.toDouble(), line.tableCode, line.itemCode});
    inserted.next();
    const qint64 code = inserted.value(0).toLongLong();
    inserted.finish();
    transaction.commit();
    return code;
}

void OrderBook::changeLine(qint64 lineCode, const LineEntry &read, const LineEntry &now)
{
    TransactionGuard transaction(m_db);
    lockTables({read.tableCode, now.tableCode});
    checkStandsAsRead(lineCode, read);
    checkLineEntry(now);
    const bool moves = now.tableCode != read.tableCode;
    // A line put on a free table would be on no running order at all.
    if (moves && !isOccupied(now.tableCode))
        throw DbError(0,
                      QStringLiteral("Table %1 has no running order: a line moves only to an "
                                     "occupied table. Add the line there instead, which opens it.")
                          .arg(tableName(now.tableCode)));
    Sql::exec(m_db,
              QStringLiteral("UPDATE bill1 SET item = ?, qty = ?, tabno = ?, rate = (SELECT rate "
                             "FROM itmmast WHERE icode = ?) WHERE bcode = ?"),
              {now.itemCode, now.quantity.toDouble(), now.tableCode, now.itemCode, lineCode});
    // The kitchen has been told of the line already, whichever table it is on now.
    if (moves)
        Sql::exec(m_db,
                  QStringLiteral("UPDATE kotsent SET tabno = ? WHERE tabno = ? AND line = ?"),
                  {now.tableCode, read.tableCode, lineCode});
    transaction.commit();
}

void OrderBook::removeLine(qint64 lineCode, const LineEntry &read)
{
    TransactionGuard transaction(m_db);
    lockTables({read.tableCode});
    checkStandsAsRead(lineCode, read);
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill1 WHERE bcode = ?"), {lineCode});
    transaction.commit();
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

QList<qint64> OrderBook::applyChanges(const OrderEdit &edit)
{
    checkRanges(edit);
    const qint64 table = edit.tableCode;
    QList<qint64> left;
    for (const OrderLine &line : edit.readLines)
        left.append(line.lineCode);
    for (const OrderLine &line : edit.changes.removed) {
        Sql::exec(m_db,
                  QStringLiteral("DELETE FROM bill1 WHERE bcode = ? AND tabno = ?"),
                  {line.lineCode, table});
        left.removeAll(line.lineCode);
    }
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
        for (const qint64 code : std::as_const(left))
            Sql::exec(m_db,
                      QStringLiteral("UPDATE bill1 SET KOTNo = ? WHERE bcode = ? AND tabno = ?"),
                      {edit.kotNo, code, table});
    }
    for (const OrderLine &line : edit.changes.added) {
        QSqlQuery inserted = Sql::exec(m_db,
                                       QStringLiteral("INSERT INTO bill1 (item, qty, rate, tabno, "
                                                      "KOTNo) VALUES (?, ?, ?, ?, ?) RETURNING "
                                                      "bcode"),
                                       {*line.itemCode,
                                        line.quantity.value_or(Money()).toDouble(),
                                        line.rate.value_or(Money()).toDouble(),
                                        table,
                                        edit.kotNo});
        inserted.next();
        left.append(inserted.value(0).toLongLong());
        inserted.finish();
    }
    if (edit.personsChanged())
        Sql::exec(m_db,
                  QStringLiteral("UPDATE tabmast SET persons = ? WHERE tcode = ?"),
                  {edit.persons, table});
    return left;
}

QList<OrderLine> OrderBook::storedLines(qint64 tableCode, const QList<qint64> &lineCodes) const
{
    const QSet<qint64> wanted(lineCodes.cbegin(), lineCodes.cend());
    QList<OrderLine> lines;
    for (const OrderLine &line : order(tableCode).lines) {
        if (wanted.contains(line.lineCode))
            lines.append(line);
    }
    return lines;
}

int OrderBook::removeBilledLines(qint64 tableCode, const QList<qint64> &lineCodes)
{
    for (const qint64 code : lineCodes) {
        const int removed = Sql::exec(m_db,
                                      QStringLiteral(
                                          "DELETE FROM bill1 WHERE bcode = ? AND tabno = ?"),
                                      {code, tableCode})
                                .numRowsAffected();
        if (removed != 1)
            throw DbError(0,
                          QStringLiteral("A line of table %1 was no longer on the table when its "
                                         "bill was stored; nothing was billed.")
                              .arg(tableName(tableCode)));
        Sql::exec(m_db,
                  QStringLiteral("DELETE FROM kotsent WHERE tabno = ? AND line = ?"),
                  {tableCode, code});
    }
    const int left = Sql::scalar(m_db,
                                 QStringLiteral("SELECT count(*) FROM bill1 WHERE tabno = ?"),
                                 {tableCode})
                         .toInt();
    if (left == 0) {
        // What the kitchen was told of this order ends with it: the table's next order starts
        // anew.
        Sql::exec(m_db, QStringLiteral("DELETE FROM kotsent WHERE tabno = ?"), {tableCode});
        Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {tableCode});
    }
    return left;
}

void OrderBook::numberLine(qint64 tableCode, qint64 lineCode, const QString &kotNo)
{
    Sql::exec(m_db,
              QStringLiteral("UPDATE bill1 SET KOTNo = ? WHERE bcode = ? AND tabno = ?"),
              {kotNo, lineCode, tableCode});
}

void OrderBook::recordKitchenTold(qint64 tableCode, const QList<KitchenLine> &lines)
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM kotsent WHERE tabno = ?"), {tableCode});
    for (const KitchenLine &line : lines)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO kotsent (tabno, line, item, station, qty) VALUES "
                                 "(?, ?, ?, ?, ?)"),
                  {tableCode,
                   line.lineCode,
                   line.itemCode,
                   line.stationCode,
                   line.quantity.toDouble()});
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

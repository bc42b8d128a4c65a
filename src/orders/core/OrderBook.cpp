/*
 * Reads and rewrites a table's running order in bill1 and its occupancy flag in tabmast, each
 * method on the connection given at construction. The panel reads lines and a proposed bill
 * number, opens and frees tables, and writes whole orders back. replaceLines and moveOrder wrap
 * their statements in a TransactionGuard committed only after the last one.
 */
#include "OrderBook.h"

#include "Sql.h"
#include "TransactionGuard.h"

OrderBook::OrderBook(const QSqlDatabase &db)
    : m_db(db)
{}

QList<OrderBook::Line> OrderBook::lines(qint64 tableCode) const
{
    // The inner join drops lines whose item has left the master, while the left join keeps lines
    // that have no tabmast row. The rate comes from itmmast, not from the rate stored on the line.
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral(
                                    "SELECT bill1.bcode, itmmast.icode, tabmast.persons, "
                                    "itmmast.iname, bill1.qty, itmmast.rate, itmmast.stax, "
                                    "tabmast.disc, tabmast.ttime, bill1.KOTNo "
                                    "FROM bill1 JOIN itmmast ON bill1.item = itmmast.icode "
                                    "LEFT JOIN tabmast ON bill1.tabno = tabmast.tcode "
                                    "WHERE bill1.tabno = ? ORDER BY bill1.bcode"),
                                {tableCode});
    QList<Line> result;
    while (query.next()) {
        Line line;
        line.lineCode = query.value(0).toLongLong();
        line.itemCode = query.value(1).toLongLong();
        line.persons = query.value(2).toLongLong();
        line.itemName = query.value(3).toString();
        line.quantity = Money::fromDouble(query.value(4).toDouble());
        line.rate = Money::fromDouble(query.value(5).toDouble());
        line.taxableItem = query.value(6).toLongLong() != 0;
        (line.taxableItem ? line.taxable : line.nonTaxable) = line.quantity.times(line.rate);
        line.tableAddOnPercent = Money::fromDouble(query.value(7).toDouble());
        line.tableTime = query.value(8).toString();
        line.kotNo = query.value(9).toString();
        result.append(line);
    }
    return result;
}

qint64 OrderBook::proposedBillNumber() const
{
    // coalesce covers an empty bill table, where max is null and the first number proposed is 1;
    // with bills up to 41 it proposes 42.
    return Sql::scalar(m_db, QStringLiteral("SELECT coalesce(max(billno), 0) + 1 FROM bill"))
        .toLongLong();
}

bool OrderBook::isOccupied(qint64 tableCode) const
{
    // A table is occupied only when flag is exactly 1, the value openTable and moveOrder write.
    return Sql::scalar(m_db, QStringLiteral("SELECT flag FROM tabmast WHERE tcode = ?"), {tableCode})
               .toLongLong()
           == 1;
}

void OrderBook::openTable(qint64 tableCode, qint64 persons, const QString &openingTime)
{
    Sql::exec(m_db,
              QStringLiteral("UPDATE tabmast SET flag = 1, persons = ?, ttime = ? WHERE tcode = ?"),
              {persons, openingTime, tableCode});
}

void OrderBook::freeTable(qint64 tableCode)
{
    Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {tableCode});
}

void OrderBook::replaceLines(qint64 tableCode,
                             qint64 persons,
                             const QList<NewLine> &lines,
                             const QString &kotNo)
{
    // Commit comes last, so the persons update, the delete and the inserts land together. Every
    // new line carries the same KOT number.
    TransactionGuard transaction(m_db);
    Sql::exec(m_db,
              QStringLiteral("UPDATE tabmast SET persons = ? WHERE tcode = ?"),
              {persons, tableCode});
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill1 WHERE tabno = ?"), {tableCode});
    for (const NewLine &line : lines) {
        Sql::exec(m_db,
                  QStringLiteral(
                      "INSERT INTO bill1 (item, qty, rate, tabno, KOTNo) VALUES (?, ?, ?, ?, ?)"),
                  {line.itemCode, line.quantity.toDouble(), line.rate.toDouble(), tableCode, kotNo});
    }
    transaction.commit();
}

void OrderBook::moveOrder(qint64 fromTable, qint64 toTable)
{
    TransactionGuard transaction(m_db);
    // Lines already on the target table stay and the moved lines join them; the target's persons
    // and time are left as they were.
    Sql::exec(m_db,
              QStringLiteral("UPDATE bill1 SET tabno = ? WHERE tabno = ?"),
              {toTable, fromTable});
    Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {fromTable});
    Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 1 WHERE tcode = ?"), {toTable});
    transaction.commit();
}

std::optional<qint64> OrderBook::itemCodeByName(const QString &name) const
{
    // When several items share a name, the one with the lowest code is returned.
    const QVariant code = Sql::scalar(m_db,
                                      QStringLiteral("SELECT icode FROM itmmast WHERE iname = ? "
                                                     "ORDER BY icode LIMIT 1"),
                                      {name});
    if (!code.isValid())
        return std::nullopt;
    return code.toLongLong();
}

std::optional<Money> OrderBook::accountDiscount(qint64 customerCode) const
{
    // cucode > 0 keeps the cash account out, so code 0 gives no discount even when its row holds
    // one.
    const QVariant discount = Sql::scalar(m_db,
                                          QStringLiteral("SELECT discperc FROM customer WHERE "
                                                         "cucode > 0 AND cucode = ?"),
                                          {customerCode});
    if (!discount.isValid())
        return std::nullopt;
    return Money::fromDouble(discount.toDouble());
}

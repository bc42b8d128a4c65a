#pragma once

#include "TableOrder.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <limits>
#include <optional>

// The running orders of the tables (bill1), the tables' occupancy (tabmast) and the item
// look-ups of the order screens. Every method throws DbError; a method of more than one
// statement runs in one transaction, except applyChanges(), which is a step of the caller's.
//
// Several counters may work on one data file: a write changes only the lines its cashier
// changed, by line code, and is refused when the order it was based on is no longer stored.
class OrderBook
{
public:
    // How the stored order stands against what a screen read of it.
    enum class OrderState {
        AsRead,  // still the order read (lines added elsewhere do not count, unless asked)
        Gone,    // billed, moved or freed since: the lines read are no longer on the table
        Changed, // a line the screen relies on was changed or removed elsewhere
    };

    explicit OrderBook(const QSqlDatabase &db);

    TableOrder order(qint64 tableCode) const;
    // Every item in name order: the names of the item boxes and what a chosen name brings.
    QList<CatalogueItem> catalogue() const;

    // The highest bill number plus one, deleted bills counted; 1 for the first bill, 0 when the
    // highest is at the top of the range already (the cashier then types one).
    qint64 proposedBillNumber() const;
    bool isOccupied(qint64 tableCode) const;
    // Marks a free table occupied with its persons and opening time; false (and nothing
    // written) when it is occupied already, by another counter for instance.
    bool openIfFree(qint64 tableCode, qint64 persons, const QString &openingTime);
    // Frees a table that holds no order line; false when it holds one (added meanwhile).
    bool freeIfEmpty(qint64 tableCode);

    // With wholeOrder the stored order must be exactly the one read, and the lines keyed since
    // at the rates shown (a bill is what was shown); otherwise only the lines the cashier
    // changed or removed must be as they were read.
    OrderState stateOf(const OrderEdit &edit, bool wholeOrder) const;
    // Writes the cashier's changes, by line code; a step of the caller's transaction. A line
    // without an item or with a quantity out of range is refused (DbError) before any write.
    void applyChanges(const OrderEdit &edit);

    // The order panel's Update, in one transaction; nothing is written unless AsRead.
    OrderState saveChanges(const OrderEdit &edit);
    // Guests moving to another table take their order (with the cashier's changes) with them
    // and the old table is freed. A free table receives the persons and the opening time with
    // the order; an occupied one (two orders merged) keeps its own.
    OrderState moveOrder(const OrderEdit &edit, qint64 toTable);

    // The first line of the cashier's changes that no longer stands as read (changed or removed
    // at another counter): the true conflict a save was refused for.
    std::optional<OrderLine> conflictOf(const OrderEdit &edit) const;

    // Holds the tables' rows until the caller's transaction ends, so that two counters writing
    // one table's order take turns (a write transaction on a data file holds the file anyway).
    void lockTables(QList<qint64> tableCodes) const;

    // The standing discount of a credit account (code above 0), if it has a row.
    std::optional<Money> accountDiscount(qint64 customerCode) const;

private:
    using LinesByCode = QHash<qint64, OrderLine>;
    static LinesByCode linesByCode(const TableOrder &stored);
    static bool standsAsRead(const LinesByCode &stored, const OrderLine &read, bool withRate);
    // The first line of the cashier's changes that no longer stands as read.
    static std::optional<OrderLine> firstChangedElsewhere(const LinesByCode &stored,
                                                          const OrderEdit &edit);
    // The lines the cashier keyed are still at their items' master rates, as a bill charges.
    bool ratesStand(const OrderEdit &edit) const;

    QSqlDatabase m_db;
};

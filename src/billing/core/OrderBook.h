#pragma once

#include "TableOrder.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <limits>
#include <optional>

// The running orders of the tables (bill1), the tables' occupancy (tabmast), what the kitchen
// was told of them (kotsent) and the item look-ups of the order screens. It is the only writer
// of those rows: the order panel, the line editor, the kitchen tickets, Prepare Bill and Change
// Table all write through it. Every method throws DbError; a method of more than one statement
// runs in one transaction, except the steps marked as the caller's.
//
// Several counters may work on one company: every write first holds the table's row (a server
// lets one counter at a time through; a data file has one writer anyway), then checks that what
// its cashier read still stands, and changes only the lines its cashier changed, by line code.
// A line another counter added meanwhile is never written over, billed or removed unseen.
class OrderBook
{
public:
    // How the stored order stands against what a screen read of it.
    enum class OrderState {
        AsRead,  // still the order read (lines added elsewhere do not count, unless asked)
        Gone,    // billed, moved or freed since: the lines read are no longer on the table
        Changed, // a line the screen relies on was changed or removed elsewhere
    };

    // A line as the line editor keys it, one at a time.
    struct LineEntry
    {
        qint64 tableCode = 0;
        qint64 itemCode = 0;
        Money quantity;
    };
    // A free table opened by its first line: its persons and opening time ("hh:mm AM").
    struct TableOpening
    {
        qint64 persons = 0;
        QString openingTime;
    };
    // A line of a table's order with the station its ticket went to and the quantity told: what
    // the kitchen has been told of the order.
    struct KitchenLine
    {
        qint64 lineCode = 0;
        qint64 itemCode = 0;
        qint64 stationCode = 0;
        Money quantity;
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

    // The line editor's writes, one line each, in a transaction of their own. A line is added
    // only to an occupied table, or to a free one with its opening; a stored line is changed or
    // removed only while it stands as read (table, item and quantity). Refusals throw DbError
    // with a sentence for the cashier, and nothing is written.
    qint64 addLine(const LineEntry &line, const std::optional<TableOpening> &opening);
    void changeLine(qint64 lineCode, const LineEntry &read, const LineEntry &now);
    void removeLine(qint64 lineCode, const LineEntry &read);

    // With wholeOrder the stored order must be exactly the one read, and the lines keyed since
    // at the rates shown (a bill is what was shown); otherwise only the lines the cashier
    // changed or removed must be as they were read.
    OrderState stateOf(const OrderEdit &edit, bool wholeOrder) const;
    // Writes the cashier's changes, by line code; a step of the caller's transaction. A line
    // without an item or with a quantity out of range is refused (DbError) before any write.
    // Returns the codes of the order's lines as the edit leaves them: the lines read and not
    // removed, and the lines added, with the codes they were given.
    QList<qint64> applyChanges(const OrderEdit &edit);
    // The stored lines of a table that have one of the codes, in the order taken.
    QList<OrderLine> storedLines(qint64 tableCode, const QList<qint64> &lineCodes) const;
    // Takes billed lines off a table, by code, with what the kitchen was told of them; the table
    // is freed, and the kitchen's record of it ends, when no line is left. Returns the number of
    // lines left on the table. A step of the caller's transaction, with the table held; a line
    // that is not there (any more) throws DbError, so that the bill rolls back with it.
    int removeBilledLines(qint64 tableCode, const QList<qint64> &lineCodes);

    // What the kitchen was told: the ticket's number put on a line it carried, and the record of
    // the order as last told replaced. Steps of the caller's transaction, with the table held.
    void numberLine(qint64 tableCode, qint64 lineCode, const QString &kotNo);
    void recordKitchenTold(qint64 tableCode, const QList<KitchenLine> &lines);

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
    // The table's row held and its order as stored, for the line editor's writes.
    QString tableName(qint64 tableCode) const;
    void checkStandsAsRead(qint64 lineCode, const LineEntry &read) const;
    void checkLineEntry(const LineEntry &line) const;
    static LinesByCode linesByCode(const TableOrder &stored);
    static bool standsAsRead(const LinesByCode &stored, const OrderLine &read, bool withRate);
    // The first line of the cashier's changes that no longer stands as read.
    static std::optional<OrderLine> firstChangedElsewhere(const LinesByCode &stored,
                                                          const OrderEdit &edit);
    // The lines the cashier keyed are still at their items' master rates, as a bill charges.
    bool ratesStand(const OrderEdit &edit) const;

    QSqlDatabase m_db;
};

#pragma once

#include "Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The running orders of the tables (bill1) and the tables' occupancy (tabmast). Every method
// throws DbError; methods of more than one statement run in one transaction.
class OrderBook
{
public:
    // One order line as the order panel shows it: the item's current master rate, and the
    // amount in the column of the item's tax class.
    struct Line
    {
        qint64 lineCode = 0;
        qint64 itemCode = 0;
        qint64 persons = 0;
        QString itemName;
        Money quantity;
        Money rate;
        Money nonTaxable;
        Money taxable;
        bool taxableItem = false;
        Money tableAddOnPercent;
        QString tableTime;
        QString kotNo;
    };

    struct NewLine
    {
        qint64 itemCode = 0;
        Money quantity;
        Money rate;
    };

    explicit OrderBook(const QSqlDatabase &db);

    // The lines whose item is in the item master, in the order they were taken.
    QList<Line> lines(qint64 tableCode) const;
    // The highest bill number plus one; 1 for the first bill.
    qint64 proposedBillNumber() const;
    bool isOccupied(qint64 tableCode) const;
    void openTable(qint64 tableCode, qint64 persons, const QString &openingTime);
    void freeTable(qint64 tableCode);

    // The order panel's Update: the table's lines become exactly these, in this order.
    void replaceLines(qint64 tableCode,
                      qint64 persons,
                      const QList<NewLine> &lines,
                      const QString &kotNo);

    // Guests moving to another table take their order with them; the old table is freed.
    void moveOrder(qint64 fromTable, qint64 toTable);

    std::optional<qint64> itemCodeByName(const QString &name) const;
    // The standing discount of a credit account (code above 0), if it has a row.
    std::optional<Money> accountDiscount(qint64 customerCode) const;

private:
    QSqlDatabase m_db;
};

#pragma once

#include "OrderLinesModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table's running order as stored: the table's own values and its lines (those whose item is
// in the item master, in the order taken, each at the item's current master rate).
struct TableOrder
{
    qint64 tableCode = 0;
    bool occupied = false;
    qint64 persons = 0;
    Money addOnPercent;  // the table's add-on %, proposed for its bill
    QString openingTime; // "hh:mm AM"
    QList<OrderLine> lines;

    // The KOT numbers the lines carry, each once in the order taken ("12, 15" when the order went
    // to the kitchen in two tickets), within the 50 characters a bill keeps.
    QString kotNo() const
    {
        QStringList numbers;
        for (const OrderLine &line : lines) {
            if (!line.kotNo.isEmpty() && !numbers.contains(line.kotNo))
                numbers << line.kotNo;
        }
        return numbers.join(QStringLiteral(", ")).left(50);
    }
    TableFacts facts() const { return {persons, addOnPercent, openingTime}; }
};

// What a screen read of a table's order and what its cashier changed there: the unit that a
// save, a bill or a table change writes. Only the changes are written, by line code, and only
// while the stored order is still the one read; lines added meanwhile by anyone else stay.
struct OrderEdit
{
    qint64 tableCode = 0;
    QString openingTime; // as read: a table billed and opened again has another
    QList<OrderLine> readLines;
    OrderLinesModel::Changes changes;
    qint64 readPersons = 0;
    qint64 persons = 0;
    QString readKotNo;
    QString kotNo; // the KOT text for new and changed lines, and for all when it was changed

    bool personsChanged() const { return persons != readPersons; }
    bool kotChanged() const { return kotNo != readKotNo; }

    // The order as read, with nothing changed.
    static OrderEdit unchanged(const TableOrder &order)
    {
        OrderEdit edit;
        edit.tableCode = order.tableCode;
        edit.openingTime = order.openingTime;
        edit.readLines = order.lines;
        edit.readPersons = edit.persons = order.persons;
        edit.readKotNo = edit.kotNo = order.kotNo();
        return edit;
    }
};

#pragma once

#include "KitchenTicket.h"

#include <QList>

// What a table's next ticket carries: the difference between the running order and what its
// kitchen has been told, line by order line. A line added goes whole; a quantity raised goes as
// the difference; a quantity lowered or a line removed goes back as a VOID line; a line whose
// item was changed goes back whole and comes again as the new item. Only lines of items whose
// group has a station count; each line says its station, so one order makes a ticket per
// station.
namespace TicketDiff {

// A line of the running order, or what the kitchen was told of one.
struct OrderLineState
{
    qint64 lineCode = 0; // the order line's code, kept for as long as the line is on the order
    qint64 itemCode = 0;
    QString itemName;
    qint64 stationCode = 0; // 0: the item goes to no station
    Money quantity;
};

struct Change
{
    qint64 stationCode = 0;
    qint64 lineCode = 0; // 0 for a line removed from the order
    TicketLine line;
};

QList<Change> between(const QList<OrderLineState> &order, const QList<OrderLineState> &told);

} // namespace TicketDiff

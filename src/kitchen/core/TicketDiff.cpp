/*
 * Builds a table's kitchen changes from two line lists. Told lines are indexed by line code. Each
 * order line is compared with its told entry, and a told line that is no longer on the order is
 * voided at the end.
 */
#include "TicketDiff.h"

#include <QHash>

namespace TicketDiff {
namespace {

Change change(const OrderLineState &state, qint64 lineCode, const Money &quantity, bool isVoid)
{
    return {state.stationCode, lineCode, {state.itemCode, state.itemName, quantity, isVoid}};
}

} // namespace

QList<Change> between(const QList<OrderLineState> &order, const QList<OrderLineState> &told)
{
    QHash<qint64, OrderLineState> toldByLine;
    for (const OrderLineState &state : told)
        toldByLine.insert(state.lineCode, state);
    QList<Change> changes;
    for (const OrderLineState &now : order) {
        const auto found = toldByLine.constFind(now.lineCode);
        const bool wasTold = found != toldByLine.cend();
        // When an item is swapped on the same line, the whole told quantity goes back void with
        // lineCode 0. before is then zero, so the new item goes whole.
        if (wasTold && found->itemCode != now.itemCode) {
            if (found->stationCode != 0)
                changes.append(change(*found, 0, found->quantity, true));
        }
        // This check comes after the swap's void, so swapping to an item with no station still
        // takes back the old one.
        if (now.stationCode == 0)
            continue;
        const Money before = wasTold && found->itemCode == now.itemCode ? found->quantity : Money();
        if (now.quantity > before)
            changes.append(change(now, now.lineCode, now.quantity - before, false));
        else if (now.quantity < before)
            changes.append(change(now, now.lineCode, before - now.quantity, true));
    }
    QSet<qint64> onOrder;
    for (const OrderLineState &now : order)
        onOrder.insert(now.lineCode);
    // Removed lines go back void only if they had gone to a station; lines with station 0 were
    // never told.
    for (const OrderLineState &state : told) {
        if (!onOrder.contains(state.lineCode) && state.stationCode != 0)
            changes.append(change(state, 0, state.quantity, true));
    }
    return changes;
}

} // namespace TicketDiff

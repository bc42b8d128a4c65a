// The order panel's kitchen commands: the tickets of what changed since the table's last one,
// a copy of its last ticket, and the tickets that have not printed yet. The tickets are stored
// here; the screen's kitchen queue sends them, so no printer ever holds up the panel.
#include "OrderPanel.h"

#include "AppState.h"
#include "Clock.h"
#include "Command.h"
#include "Dialogs.h"
#include "KitchenBar.h"
#include "TicketMaker.h"
#include "TicketStore.h"

namespace {

TicketMaker::Sender ticketSender()
{
    const QDateTime now = Clock::now();
    return {AppState::instance().UserId, now.date(), now.time()};
}

} // namespace

bool OrderPanel::makeTickets(bool sayWhenNothingChanged)
{
    QList<qint64> made;
    if (!Command::run([&] { made = TicketMaker(m_db).makeFor(m_tableCode, ticketSender()); }))
        return false;
    if (!made.isEmpty())
        emit kitchenTicketsMade();
    else if (sayWhenNothingChanged)
        Dialogs::message(QStringLiteral("Nothing new for the kitchen: every line of table %1 has "
                                        "been sent.")
                             .arg(m_tableName));
    return true;
}

void OrderPanel::sendToKitchen()
{
    if (!isOpen() || !personsAreValid())
        return;
    OrderBook::OrderState state = OrderBook::OrderState::AsRead;
    if (!Command::run([&] { state = OrderBook(m_db).saveChanges(currentEdit()); }))
        return;
    if (state != OrderBook::OrderState::AsRead) {
        orderChangedElsewhere(state, QStringLiteral("Nothing was saved or sent."));
        return;
    }
    const bool made = makeTickets(true);
    emit ordersChanged();
    if (made)
        closePanel();
    else
        refresh();
}

void OrderPanel::reprintTicket()
{
    if (!isOpen())
        return;
    QList<KitchenTicket> last;
    if (!Command::run([&] { last = TicketStore(m_db).lastOf(m_tableCode); }))
        return;
    if (last.isEmpty()) {
        Dialogs::message(
            QStringLiteral("Table %1 has no kitchen ticket to print again.").arg(m_tableName));
        return;
    }
    qsizetype chosen = 0;
    if (last.size() > 1) {
        QStringList buttons;
        for (const KitchenTicket &ticket : std::as_const(last))
            buttons << QStringLiteral("%1 (KOT %2)").arg(ticket.stationName).arg(ticket.number);
        buttons << QStringLiteral("Cancel");
        chosen = Dialogs::choose(QStringLiteral("Print which last ticket of table %1 again?")
                                     .arg(m_tableName),
                                 buttons);
        if (chosen >= last.size())
            return;
    }
    const TicketMaker::Sender copyBy = ticketSender();
    if (!Command::run([&] {
            TicketStore(m_db).reprint(last[chosen].id, copyBy.cashier, copyBy.date, copyBy.time);
        }))
        return;
    emit kitchenTicketsMade();
    refreshKitchen();
}

void OrderPanel::refreshKitchen()
{
    QList<KitchenTicket> waiting;
    try {
        waiting = TicketStore(m_db).waitingFor(m_tableCode);
    } catch (const DbError &) {
        // The bar is a note beside the order; the order itself works without it.
    }
    m_kitchenBar->showWaiting(waiting);
}

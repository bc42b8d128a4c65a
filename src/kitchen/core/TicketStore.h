#pragma once

#include "KitchenTicket.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <optional>

// The kitchen tickets as stored: those still waiting for their printers, how each try went, the
// last ticket of a table for a station, and copies made to print again. Throws DbError.
class TicketStore
{
public:
    explicit TicketStore(const QSqlDatabase &db);

    // A ticket left being sent longer than this by a counter that stopped halfway is waiting
    // again; a send gives up long before (RawPrinter's timeouts).
    static constexpr int AbandonedAfterSeconds = 120;

    std::optional<KitchenTicket> ticket(qint64 id) const;
    // Not printed yet (waiting, or being sent), oldest first: the kitchen gets them in the order
    // they were made.
    QList<KitchenTicket> waiting() const;
    // The tables with tickets not printed yet, and how many each.
    QHash<qint64, int> waitingByTable() const;
    QList<KitchenTicket> waitingFor(qint64 tableCode) const;

    // Takes a waiting ticket for this counter to send; false when it is printed or another
    // counter is sending it. now is the clock's, in UTC.
    bool claim(qint64 id, const QDateTime &now);
    void markPrinted(qint64 id);
    // Back to waiting, with the reason the printer did not take it.
    void markFailed(qint64 id, const QString &error);

    // The last ticket made for the table, one per station that had one (copies not counted).
    QList<KitchenTicket> lastOf(qint64 tableCode) const;
    // A copy of a ticket, marked as a reprint, waiting for its printer; the copy's id.
    qint64 reprint(qint64 id, const QString &cashier, const QDate &date, const QTime &time);

private:
    QList<KitchenTicket> select(const QString &where, const QVariantList &values) const;

    QSqlDatabase m_db;
};

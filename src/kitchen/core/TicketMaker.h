#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

// Turns what changed in a table's running order since its last ticket into new tickets, one per
// station, stored (waiting for their printers) before anything is sent: the ticket's number goes
// on the order lines it carried, and what the kitchen has been told becomes the order as it now
// stands, all in one transaction with the table's row held, so that two counters sending one
// table never send a line twice. Throws DbError; on a failure nothing is written.
class TicketMaker
{
public:
    struct Sender
    {
        QString cashier;
        QDate date;
        QTime time;
    };

    explicit TicketMaker(const QSqlDatabase &db);

    // The new tickets' ids; none when nothing changed for any station.
    QList<qint64> makeFor(qint64 tableCode, const Sender &sender);

private:
    qint64 nextNumber();

    QSqlDatabase m_db;
};

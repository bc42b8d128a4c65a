/*
 * Works through one round per sendWaiting call, on a connection opened from m_dataSource at the
 * first round and kept afterwards. Each ticket is claimed in TicketStore before printing, then
 * marked printed or failed with the message. The round ends by emitting the number printed, the
 * total still waiting and the last failure. A DbError ends the round with waiting -1 and the
 * error's text.
 */
#include "KitchenSender.h"

#include "DataFile.h"
#include "DbError.h"
#include "KitchenPrinting.h"
#include "TicketStore.h"

#include <QDateTime>
#include <QSet>
#include <QThread>

KitchenSender::KitchenSender(const QString &dataSource, const PrinterTimeouts &timeouts)
    : m_dataSource(dataSource)
    , m_timeouts(timeouts)
{}

KitchenSender::~KitchenSender()
{
    if (m_db.isValid())
        DataFile::close(m_db);
}

void KitchenSender::sendWaiting()
{
    int printed = 0;
    QString lastError;
    try {
        if (!m_db.isValid())
            m_db = DataFile::openExisting(m_dataSource);
        TicketStore store(m_db);
        QSet<QString> failedPrinters;
        for (const KitchenTicket &ticket : store.waiting()) {
            // An interrupted round returns without emitting roundDone; tickets not reached stay
            // waiting in the store.
            if (QThread::currentThread()->isInterruptionRequested())
                return;
            // A printer that already failed this round is skipped before claim, so its tickets
            // stay unclaimed. A claim that is refused, for example because another counter holds
            // the ticket, is skipped too.
            if (failedPrinters.contains(ticket.printer)
                || !store.claim(ticket.id, QDateTime::currentDateTimeUtc()))
                continue;
            const PrintResult result = KitchenPrinting::send(ticket, m_timeouts);
            if (result.ok) {
                store.markPrinted(ticket.id);
                ++printed;
            } else {
                store.markFailed(ticket.id, result.message);
                failedPrinters.insert(ticket.printer);
                lastError = result.message;
            }
        }
        int waiting = 0;
        // The total covers every table's waiting tickets after the round, including ones skipped
        // or failed in it.
        for (const int count : store.waitingByTable())
            waiting += count;
        emit roundDone(printed, waiting, lastError);
    } catch (const DbError &error) {
        // printed keeps the tickets printed before the error.
        emit roundDone(printed, -1, error.text());
    }
}

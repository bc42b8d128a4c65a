/*
 * Owns the thread and the retry timer around a KitchenSender. Requests reach the sender as queued
 * calls on its thread. Its roundDone comes back to this object, restarts the single-shot retry
 * timer while tickets still wait, and is passed on to listeners.
 */
#include "KitchenQueue.h"

#include "KitchenSender.h"

KitchenQueue::KitchenQueue(const QString &dataSource,
                           const PrinterTimeouts &timeouts,
                           QObject *parent)
    : QObject(parent)
    , m_sender(new KitchenSender(dataSource, timeouts))
{
    m_thread.setObjectName(QStringLiteral("kitchen tickets"));
    // The sender is created without a parent so it can move threads; deleteLater runs once the
    // thread finishes, after the event loop has stopped.
    m_sender->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    connect(m_sender, &KitchenSender::roundDone, this, &KitchenQueue::onRoundDone);
    m_retry.setSingleShot(true);
    m_retry.setInterval(DefaultRetry);
    connect(&m_retry, &QTimer::timeout, this, &KitchenQueue::sendWaiting);
    // The thread starts only after every connection is in place.
    m_thread.start();
}

KitchenQueue::~KitchenQueue()
{
    // A ticket being sent finishes (its printer's timeouts bound the wait); the rest stay stored
    // for the next round, here or at another counter.
    m_thread.requestInterruption();
    m_thread.quit();
    // wait blocks until the round under way returns; the round checks for interruption before each
    // ticket.
    m_thread.wait();
}

void KitchenQueue::setRetryInterval(std::chrono::milliseconds interval)
{
    m_retry.setInterval(interval);
}

void KitchenQueue::sendWaiting()
{
    // The timer is stopped so it cannot queue a second round soon after this one. The call waits
    // behind any round already queued on the sender's thread.
    m_retry.stop();
    QMetaObject::invokeMethod(m_sender, &KitchenSender::sendWaiting, Qt::QueuedConnection);
}

void KitchenQueue::onRoundDone(int printed, int waiting, const QString &lastError)
{
    // A waiting count of -1 (data unreadable) also restarts the timer, because only 0 stops
    // retrying.
    if (waiting != 0)
        m_retry.start();
    emit roundDone(printed, waiting, lastError);
}

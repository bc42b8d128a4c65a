#pragma once

#include "PrintResult.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>

class KitchenSender;

// The counter's sending of kitchen tickets, on a thread of its own with its own connection to
// the company's data: a printer that is off, slow or out of paper never holds up the counter's
// screens, and a ticket it did not take stays waiting (stored, with the reason) and is tried
// again every retry interval until it prints, or at once on sendWaiting(). Tickets of every
// counter are sent, each by one counter at a time (TicketStore::claim).
class KitchenQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultRetry{10000};

    // dataSource: the company's data file or server address, as the logon opened it.
    explicit KitchenQueue(const QString &dataSource,
                          const PrinterTimeouts &timeouts = PrinterTimeouts(),
                          QObject *parent = nullptr);
    ~KitchenQueue() override;

    void setRetryInterval(std::chrono::milliseconds interval);

public slots:
    // Sends every ticket waiting, now (after the round under way, if any).
    void sendWaiting();

signals:
    // After a round: how many tickets printed, how many still wait (-1 when the data could not
    // be read) and the last failure's message.
    void roundDone(int printed, int waiting, const QString &lastError);

private:
    void onRoundDone(int printed, int waiting, const QString &lastError);

    QThread m_thread;
    KitchenSender *m_sender = nullptr; // lives in m_thread, deleted when it ends
    QTimer m_retry;
};

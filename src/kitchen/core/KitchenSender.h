#pragma once

#include "PrintResult.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// KitchenQueue's worker, living on the queue's thread: one round sends every waiting ticket it
// can claim, oldest first; after a printer failed, the round sends nothing more to it, so that
// its tickets keep their order and no round waits on a dead printer more than once.
class KitchenSender : public QObject
{
    Q_OBJECT

public:
    KitchenSender(const QString &dataSource, const PrinterTimeouts &timeouts);
    ~KitchenSender() override;

public slots:
    void sendWaiting();

signals:
    void roundDone(int printed, int waiting, const QString &lastError);

private:
    QString m_dataSource;
    PrinterTimeouts m_timeouts;
    QSqlDatabase m_db; // opened on the queue's thread at the first round
};

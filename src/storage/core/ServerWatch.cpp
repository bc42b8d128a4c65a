/*
 * Watches one connection by its name alone. ServerLink's lost signal makes it emit away once and
 * arm a single-shot timer. Each timeout runs the probe on a fresh thread, and when that thread
 * finishes, tried() reopens the connection on this thread or rearms the timer, until MaxTries
 * failures emit stillAway. ServerLink's restored signal ends the run and emits back.
 */
#include "ServerWatch.h"

#include "ServerLink.h"

#include <QThread>
#include <QTimer>

#include <memory>

ServerWatch::ServerWatch(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , m_name(db.connectionName())
    , m_server(ServerLink::serverOf(db))
    , m_probe(ServerLink::probe(db))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ServerWatch::tryAgain);
    connect(&ServerLink::instance(), &ServerLink::lost, this, &ServerWatch::onLost);
    connect(&ServerLink::instance(), &ServerLink::restored, this, &ServerWatch::onRestored);
}

ServerWatch::~ServerWatch()
{
    // A try under way ends within the connection's own time limit.
    if (m_worker) {
        // Disconnected before waiting, so the finished handler cannot run on a watch being
        // destroyed.
        m_worker->disconnect(this);
        m_worker->wait();
        delete m_worker;
    }
}

void ServerWatch::onLost(const QString &connectionName)
{
    if (connectionName != m_name)
        return;
    if (!m_away) {
        m_away = true;
        emit away();
    }
    if (!m_trying) {
        m_trying = true;
        m_tries = 0;
        m_timer->start(FirstTryMs);
    }
}

void ServerWatch::onRestored(const QString &connectionName)
{
    if (connectionName != m_name || !m_away)
        return;
    m_away = false;
    m_trying = false;
    m_timer->stop();
    emit back();
}

void ServerWatch::tryAgain()
{
    // One probe at a time: a timeout while a thread still runs is dropped.
    if (m_worker)
        return;
    // Shared, because the worker's lambda writes the answer that the finished handler reads later.
    auto answered = std::make_shared<bool>(false);
    m_worker = QThread::create([probe = m_probe, answered] { *answered = probe(); });
    connect(m_worker, &QThread::finished, this, [this, answered] {
        m_worker->deleteLater();
        m_worker = nullptr;
        tried(*answered);
    });
    m_worker->start();
}

void ServerWatch::tried(bool answered)
{
    if (!m_away)
        return;
    // Opened on this thread, the connection's own; the server answers, so this is quick.
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (answered && db.isValid() && ServerLink::reopen(db))
        return; // onRestored has said so
    // With MaxTries 40, the fortieth failed try ends the run: 300 ms and 39 pauses of 3 s after
    // the loss, plus the probes' own time.
    if (++m_tries < MaxTries) {
        m_timer->start(PauseMs);
        return;
    }
    m_trying = false;
    emit stillAway();
}

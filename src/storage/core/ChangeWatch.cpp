#include "ChangeWatch.h"

#include "DbError.h"
#include "ServerLink.h"
#include "SqlDialect.h"

#include <QTimer>

ChangeWatch::ChangeWatch(const QSqlDatabase &db, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &ChangeWatch::look);
    look();
    m_timer->start();
}

void ChangeWatch::look()
{
    // A lost connection is opened again by a command or the main window's watch, not every few
    // seconds by this one on the counter's thread; the watch goes on once it is back.
    if (ServerLink::isLost(m_db))
        return;
    qint64 version = 0;
    try {
        version = SqlDialect::dataVersion(m_db);
    } catch (const DbError &) {
        // A server away for a moment is noticed by the next command, which says so; the watch
        // asks again at its next turn.
        return;
    }
    const bool first = m_version < 0;
    if (version == m_version)
        return;
    m_version = version;
    if (!first)
        emit changed();
}

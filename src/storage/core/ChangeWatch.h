#pragma once

#include <QObject>
#include <QSqlDatabase>

class QTimer;

// Tells a screen that other counters changed the company's data, so that a list of tables or
// orders follows them without a refresh key. It asks the engine every few seconds for its data
// version (one small statement; the same on a file and on a server, where a file has no way to
// announce a change), and says nothing while the data stands still. While the server's connection
// is lost it waits, and goes on when the connection is back (telling a change made meanwhile).
class ChangeWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 2000;

    ChangeWatch(const QSqlDatabase &db, int intervalMs, QObject *parent = nullptr);

signals:
    void changed();

private:
    void look();

    QSqlDatabase m_db;
    QTimer *m_timer = nullptr;
    qint64 m_version = -1;
};

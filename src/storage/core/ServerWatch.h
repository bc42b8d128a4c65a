#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QThread;
class QTimer;

// Brings a lost server connection back while nobody gives a command: from the moment it is lost
// it asks, a short pause apart, whether the server answers a connection of its own (on a thread
// of its own, so that the counter never freezes waiting for the network) and then opens the
// connection again (ServerLink). The tries are bounded: after MaxTries it gives up and says so,
// and the next command that finds the server away starts it again. It holds the connection's
// name only, so that closing the connection is never held up by it.
class ServerWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int FirstTryMs = 300;
    static constexpr int PauseMs = 3000;
    static constexpr int MaxTries = 40;

    explicit ServerWatch(const QSqlDatabase &db, QObject *parent = nullptr);
    ~ServerWatch() override;

    QString connectionName() const { return m_name; }
    // "host:port/database"
    QString server() const { return m_server; }

signals:
    void away();      // the connection was lost; trying to open it again
    void stillAway(); // the tries ran out
    void back();      // opened again

private:
    void onLost(const QString &connectionName);
    void onRestored(const QString &connectionName);
    void tryAgain();
    void tried(bool answered);

    QString m_name;
    QString m_server;
    std::function<bool()> m_probe;
    QTimer *m_timer = nullptr;
    QThread *m_worker = nullptr;
    int m_tries = 0;
    bool m_away = false;
    bool m_trying = false;
};

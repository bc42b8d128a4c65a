#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A Tally server for the tests: real HTTP on a free port of 127.0.0.1, recording every request
// and answering each with the body set (Tally's counters by default), or not at all.
class FakeTallyServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    FakeTallyServer();

    QString address() const; // "127.0.0.1:port"
    QList<Request> requests;

    // What every request is answered with from now on.
    void answerWith(const QByteArray &body);
    void stayQuiet(); // reads each request and never answers

    // Answers as Tally gives them.
    static QByteArray counters(int created, int altered);
    static QByteArray lineError(const QString &text);

    // An address where nothing listens: connecting is refused.
    static QString closedAddress();

private:
    void accept();
    void read(QTcpSocket *socket);

    QTcpServer m_server;
    QByteArray m_answer;
    bool m_quiet = false;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

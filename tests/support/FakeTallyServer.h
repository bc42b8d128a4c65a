#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A Tally server for the tests: real HTTP on a free port of 127.0.0.1, recording every request.
// Until told otherwise it answers as Tally does: it keeps every voucher it is sent under its
// REMOTEID, creating one for an id it has not seen and altering the one it holds for an id it
// has (a voucher without an id is created anew every time), and answers with those counts.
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
    // The vouchers Tally holds: the REMOTEID of each, in the order they were created.
    QStringList vouchers;
    // Called for each request once it is read (and its vouchers kept), before it is answered.
    std::function<void(const Request &)> onRequest;

    // What every request is answered with from now on, keeping no voucher.
    void answerWith(const QByteArray &body);
    void answerWithoutLength(const QByteArray &body); // the end of the body ends the connection
    void answerAsTally();
    void stayQuiet(); // reads each request and never answers

    // Answers as Tally gives them.
    static QByteArray counters(int created, int altered);
    static QByteArray lineError(const QString &text);

    // An address where nothing listens: connecting is refused.
    static QString closedAddress();

private:
    enum class Mode { Tally, Fixed, FixedWithoutLength, Quiet };

    void accept();
    void read(QTcpSocket *socket);
    QByteArray book(const QByteArray &message); // keeps the vouchers; Tally's answer

    QTcpServer m_server;
    QByteArray m_answer;
    Mode m_mode = Mode::Tally;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

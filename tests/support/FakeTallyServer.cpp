#include "FakeTallyServer.h"

#include <QRegularExpression>
#include <QTcpSocket>

namespace {

QByteArray response(int created, int altered, int errors, const QString &lineError = QString())
{
    QByteArray text = "<RESPONSE>\r\n";
    if (!lineError.isEmpty())
        text += " <LINEERROR>" + lineError.toHtmlEscaped().toUtf8() + "</LINEERROR>\r\n";
    text += " <CREATED>" + QByteArray::number(created) + "</CREATED>\r\n";
    text += " <ALTERED>" + QByteArray::number(altered) + "</ALTERED>\r\n";
    text += " <LASTVCHID>0</LASTVCHID>\r\n <LASTMID>0</LASTMID>\r\n <COMBINED>0</COMBINED>\r\n"
            " <IGNORED>0</IGNORED>\r\n";
    text += " <ERRORS>" + QByteArray::number(errors) + "</ERRORS>\r\n";
    text += " <CANCELLED>0</CANCELLED>\r\n</RESPONSE>\r\n";
    return text;
}

QByteArray header(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

FakeTallyServer::FakeTallyServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeTallyServer::accept);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("FakeTallyServer: cannot listen: %s", qPrintable(m_server.errorString()));
}

QString FakeTallyServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void FakeTallyServer::answerWith(const QByteArray &body)
{
    m_answer = body;
    m_mode = Mode::Fixed;
}

void FakeTallyServer::answerWithoutLength(const QByteArray &body)
{
    m_answer = body;
    m_mode = Mode::FixedWithoutLength;
}

void FakeTallyServer::answerAsTally()
{
    m_mode = Mode::Tally;
}

void FakeTallyServer::stayQuiet()
{
    m_mode = Mode::Quiet;
}

QByteArray FakeTallyServer::counters(int created, int altered)
{
    return response(created, altered, 0);
}

QByteArray FakeTallyServer::lineError(const QString &text)
{
    return response(0, 0, 1, text);
}

QString FakeTallyServer::closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

void FakeTallyServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeTallyServer::read(QTcpSocket *socket)
{
    QByteArray &data = m_pending[socket];
    data += socket->readAll();
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = data.left(headEnd);
    const qsizetype length = header(head, "content-length").toLongLong();
    if (data.size() - headEnd - 4 < length)
        return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    requests.append({requestLine.value(0),
                     requestLine.value(1),
                     header(head, "content-type"),
                     data.mid(headEnd + 4, length)});
    data.clear();
    const QByteArray answer = m_mode == Mode::Tally ? book(requests.last().body) : m_answer;
    if (onRequest)
        onRequest(requests.last());
    if (m_mode == Mode::Quiet)
        return;
    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    if (m_mode != Mode::FixedWithoutLength)
        reply += "Content-Length: " + QByteArray::number(answer.size()) + "\r\n";
    socket->write(reply + "Connection: close\r\n\r\n" + answer);
    socket->disconnectFromHost();
}

QByteArray FakeTallyServer::book(const QByteArray &message)
{
    static const QRegularExpression voucher(QStringLiteral("<VOUCHER\\b([^>]*)>"));
    static const QRegularExpression remoteId(QStringLiteral("REMOTEID=['\"]([^'\"]*)['\"]"));
    int created = 0;
    int altered = 0;
    auto found = voucher.globalMatch(QString::fromUtf8(message));
    while (found.hasNext()) {
        const QString id = remoteId.match(found.next().captured(1)).captured(1);
        if (!id.isEmpty() && vouchers.contains(id)) {
            ++altered;
            continue;
        }
        vouchers << id;
        ++created;
    }
    // A message of ledgers: each one created.
    created += int(message.count("<LEDGER "));
    return counters(created, altered);
}

#include "TallyServer.h"

#include "Numbers.h"
#include "Settings.h"
#include "TallyKeys.h"

namespace {
constexpr int DefaultPort = 9000;
}

TallyServer TallyServer::fromSettings()
{
    TallyServer server;
    const QString address = ReadIniValue(TallyKeys::Server);
    if (!address.isEmpty())
        server.address = address;
    const qint64 seconds = Numbers::leadingWhole(ReadIniValue(TallyKeys::TimeLimit));
    if (seconds > 0)
        server.timeLimitMs = int(qMin<qint64>(seconds, 24 * 3600) * 1000);
    return server;
}

QUrl TallyServer::url() const
{
    const QString text = address.trimmed();
    QUrl url = QUrl::fromUserInput(
        text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
    if (url.port() < 0)
        url.setPort(DefaultPort);
    url.setPath(QStringLiteral("/"));
    return url;
}

QString TallyServer::where() const
{
    const QUrl root = url();
    return root.host() + u':' + QString::number(root.port());
}

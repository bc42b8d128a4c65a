#include "TallyPoster.h"

#include "TallyReply.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

bool isXml(const QByteArray &text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

} // namespace

TallyPost PostXmlFile(const QString &path, const TallyServer &server)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {TallyPost::Result::Failed, QStringLiteral("Could Not Load XML from File ...")};
    const QByteArray body = file.readAll();
    if (!isXml(body))
        return {TallyPost::Result::Failed, QStringLiteral("Could Not Load XML from File ...")};
    return TallyPoster::post(body, server);
}

namespace TallyPoster {

TallyPost post(const QByteArray &body, const TallyServer &server)
{
    const QUrl url = server.url();
    const QString where = url.host() + u':' + QString::number(url.port());
    QNetworkAccessManager manager;
    // Tally runs beside the program: a proxy of the desktop's must not stand between them.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    QNetworkReply *reply = manager.post(request, body);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(server.timeLimitMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();

    if (timedOut && !reply->isFinished()) {
        reply->abort();
        delete reply;
        return TallyPost::failed(TallyErrors::NoAnswer,
                                 QStringLiteral("Tally did not answer within %1 seconds (%2)")
                                     .arg(QString::number(server.timeLimitMs / 1000.0), where));
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray answer = reply->readAll();
    delete reply;
    if (error != QNetworkReply::NoError)
        return TallyPost::failed(int(error),
                                 QStringLiteral("Could not send to Tally at %1: %2")
                                     .arg(where, errorText));
    return TallyReply::read(answer);
}

} // namespace TallyPoster

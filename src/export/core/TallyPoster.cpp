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

TallyPost PostXmlFile(const QString &path, const TallyServer &server)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {TallyPost::Result::Failed, QStringLiteral("Could Not Load XML from File ...")};
    const QByteArray body = file.readAll();
    if (!TallyPoster::xmlError(body).isEmpty())
        return {TallyPost::Result::Failed, QStringLiteral("Could Not Load XML from File ...")};
    return TallyPoster::post(body, server);
}

namespace TallyPoster {

QString xmlError(const QByteArray &text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    if (!xml.hasError())
        return {};
    return QStringLiteral("%1, line %2").arg(xml.errorString()).arg(xml.lineNumber());
}

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

TallyPost post(const QByteArray &body, const TallyServer &server)
{
    const QString where = server.where();
    QNetworkAccessManager manager;
    // Tally runs beside the program: a proxy of the desktop's must not stand between them.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(server.url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    QNetworkReply *reply = manager.post(request, body);
    // Whatever answers on that port, no more than one byte past the limit is ever held.
    reply->setReadBufferSize(MaxAnswerBytes + 1);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply,
                     &QNetworkReply::downloadProgress,
                     &loop,
                     [&](qint64 received, qint64 announced) {
                         if (received > MaxAnswerBytes || announced > MaxAnswerBytes) {
                             tooLarge = true;
                             loop.quit();
                         }
                     });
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
    if (tooLarge || reply->bytesAvailable() > MaxAnswerBytes) {
        reply->abort();
        delete reply;
        return TallyPost::failed(TallyErrors::AnswerTooLarge,
                                 QStringLiteral("The answer from Tally is larger than %1 MB: "
                                                "it was not read (%2)")
                                     .arg(megabytes(MaxAnswerBytes), where));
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

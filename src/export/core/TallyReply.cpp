#include "TallyReply.h"

#include <QHash>
#include <QXmlStreamReader>

namespace TallyReply {
namespace {

const QStringList wanted = {QStringLiteral("CREATED"),
                            QStringLiteral("ALTERED"),
                            QStringLiteral("ERRORS"),
                            QStringLiteral("LINEERROR")};

bool isCount(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 0;
}

} // namespace

TallyPost read(const QByteArray &reply)
{
    QHash<QString, QString> found;
    QXmlStreamReader xml(reply);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (wanted.contains(name) && !found.contains(name))
            found.insert(name,
                         xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    if (xml.hasError())
        return TallyPost::failed(TallyErrors::ReplyNotXml,
                                 QStringLiteral("The answer from Tally is not XML: %1")
                                     .arg(xml.errorString()));
    const QString created = found.value(QStringLiteral("CREATED"));
    const QString altered = found.value(QStringLiteral("ALTERED"));
    const QString errors = found.value(QStringLiteral("ERRORS"));
    if (!isCount(created) || !isCount(altered) || !isCount(errors))
        return TallyPost::failed(TallyErrors::ReplyWithoutCounters,
                                 QStringLiteral("The answer from Tally does not say how many "
                                                "records were created, altered or in error"));
    if (errors.toLongLong() > 0) {
        QString lineError = found.value(QStringLiteral("LINEERROR"));
        if (lineError.isEmpty())
            lineError = QStringLiteral("Tally found %1 errors in the data").arg(errors);
        return {TallyPost::Result::Refused, lineError};
    }
    return {TallyPost::Result::Accepted,
            created + QStringLiteral(" Records Created ") + altered
                + QStringLiteral(" / Records Altered ")};
}

} // namespace TallyReply

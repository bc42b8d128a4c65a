#include "ChildEnvironment.h"

#include <QRegularExpression>

#include <functional>

namespace ChildEnvironment {
namespace {

const QStringList basicNames = {QStringLiteral("PATH"),
                                QStringLiteral("HOME"),
                                QStringLiteral("USER"),
                                QStringLiteral("LOGNAME"),
                                QStringLiteral("LANG"),
                                QStringLiteral("LANGUAGE"),
                                QStringLiteral("TZ"),
                                QStringLiteral("TMPDIR")};

QProcessEnvironment taken(const QProcessEnvironment &from,
                          const std::function<bool(const QString &)> &wanted)
{
    QProcessEnvironment kept;
    for (const QString &name : from.keys()) {
        if (wanted(name))
            kept.insert(name, from.value(name));
    }
    return kept;
}

bool isBasic(const QString &name)
{
    return basicNames.contains(name) || name.startsWith(QLatin1String("LC_"));
}

} // namespace

bool isSecret(const QString &name)
{
    static const QRegularExpression
        secret(QStringLiteral("PASSWORD|PASSWD|SECRET|TOKEN|CREDENTIAL|PRIVATE_KEY|API_?KEY"),
               QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

QProcessEnvironment basic()
{
    return taken(QProcessEnvironment::systemEnvironment(), isBasic);
}

QProcessEnvironment forPrinting()
{
    return taken(QProcessEnvironment::systemEnvironment(), [](const QString &name) {
        return isBasic(name) || name.startsWith(QLatin1String("CUPS_"))
               || name == QLatin1String("IPP_PORT");
    });
}

QProcessEnvironment forServerTools(const QProcessEnvironment &from)
{
    // libpq's own variables name the server, the user, the encryption and its files; the
    // password among them is libpq's, set by the person or by this program for this server.
    return taken(from, [](const QString &name) {
        return isBasic(name) || name.startsWith(QLatin1String("PG"));
    });
}

QProcessEnvironment forDesktop()
{
    return taken(QProcessEnvironment::systemEnvironment(), [](const QString &name) {
        return !name.startsWith(QLatin1String("ORVAN_")) && !name.startsWith(QLatin1String("PG"))
               && !isSecret(name);
    });
}

} // namespace ChildEnvironment

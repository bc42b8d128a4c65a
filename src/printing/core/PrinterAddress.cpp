#include "PrinterAddress.h"

#include "DevicePrinterLink.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>

namespace {

const QString CupsPrefix = QStringLiteral("cups:");

QString notAnAddress(const QString &text)
{
    return QStringLiteral("\"%1\" is not a printer address. Give host:port (192.168.1.50:9100), a "
                          "device file (/dev/usb/lp0) or cups:QUEUE.")
        .arg(text);
}

bool isHostName(const QString &host)
{
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)*\\.?$"));
    return name.match(host).hasMatch();
}

bool isIpv6(const QString &host)
{
    QHostAddress address;
    return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

std::optional<quint16> portNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

} // namespace

PrinterAddress::PrinterAddress(Kind kind, const QString &name, quint16 port)
    : m_kind(kind)
    , m_name(name)
    , m_port(port)
{}

std::optional<PrinterAddress> PrinterAddress::parse(const QString &typed, QString *refusal)
{
    const auto refuse = [refusal](const QString &why) -> std::optional<PrinterAddress> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return refuse(QStringLiteral("No printer is given. Give host:port (192.168.1.50:9100), a "
                                     "device file (/dev/usb/lp0) or cups:QUEUE."));

    if (text.startsWith(CupsPrefix, Qt::CaseInsensitive)) {
        const QString queue = text.mid(CupsPrefix.size());
        if (queue.isEmpty())
            return refuse(QStringLiteral("The CUPS queue's name is missing after \"cups:\"."));
        // A name starting with "-" would read as an option to lp.
        static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.][A-Za-z0-9_.-]*$"));
        if (!safe.match(queue).hasMatch())
            return refuse(QStringLiteral("The CUPS queue name \"%1\" may hold only letters, "
                                         "digits, '-', '_' and '.', and may not start with '-'.")
                              .arg(queue));
        return PrinterAddress(Kind::CupsQueue, queue);
    }

    if (text.startsWith(QLatin1Char('/'))) {
        const QString path = QDir::cleanPath(text);
        if (path == QLatin1String("/"))
            return refuse(notAnAddress(text));
        if (const QString notAPrinter = DevicePrinterLink::refusal(path); !notAPrinter.isEmpty())
            return refuse(notAPrinter);
        return PrinterAddress(Kind::Device, path);
    }
    if (text.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("\"%1\" is not a printer address: a device file is given by "
                                     "its full path, such as /dev/usb/lp0.")
                          .arg(text));

    QString host = text;
    QString port;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(notAnAddress(text));
        host = text.mid(1, close - 1);
        const QString after = text.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            return refuse(notAnAddress(text));
        if (!after.isEmpty())
            port = after.mid(1);
        if (!isIpv6(host))
            return refuse(notAnAddress(text));
    } else if (text.count(QLatin1Char(':')) > 1) {
        // An IPv6 address without brackets can carry no port.
        if (!isIpv6(text))
            return refuse(notAnAddress(text));
    } else {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            host = text.left(colon);
            port = text.mid(colon + 1);
        }
        if (!isHostName(host))
            return refuse(notAnAddress(text));
    }
    if (!text.endsWith(QLatin1Char(':')) && port.isEmpty())
        return PrinterAddress(Kind::Network, host, DefaultPort);
    const std::optional<quint16> number = portNumber(port);
    if (!number)
        return refuse(
            QStringLiteral("The port in \"%1\" must be a number from 1 to 65535.").arg(text));
    return PrinterAddress(Kind::Network, host, *number);
}

QString PrinterAddress::toString() const
{
    switch (m_kind) {
    case Kind::Network: {
        const QString host = m_name.contains(QLatin1Char(':'))
                                 ? QLatin1Char('[') + m_name + QLatin1Char(']')
                                 : m_name;
        return host + QLatin1Char(':') + QString::number(m_port);
    }
    case Kind::Device:
        return m_name;
    case Kind::CupsQueue:
        return CupsPrefix + m_name;
    }
    return QString();
}

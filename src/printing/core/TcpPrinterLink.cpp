#include "TcpPrinterLink.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <optional>

namespace TcpPrinterLink {
namespace {

// DLE EOT 4: the roll paper sensor, answered at once even while the printer is busy.
const QByteArray PaperStatusRequest("\x10\x04\x04", 3);
// In the answer, bits 1 and 4 are always set and bits 0 and 7 clear.
constexpr int StatusFixedMask = 0x93;
constexpr int StatusFixedBits = 0x12;
constexpr int PaperNearEnd = 0x0C;
constexpr int PaperEnd = 0x60;

QString seconds(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0, 'g', 3);
}

int remaining(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

PrintResult notConnected(const QString &name,
                         const QTcpSocket &socket,
                         std::chrono::milliseconds timeout)
{
    switch (socket.error()) {
    case QAbstractSocket::HostNotFoundError:
        return PrintResult::failure(QStringLiteral("Printer %1 cannot be found: %2. Check the "
                                                   "printer's name or address in the settings.")
                                        .arg(name, socket.errorString()));
    case QAbstractSocket::SocketTimeoutError:
        return PrintResult::failure(QStringLiteral("Printer %1 does not answer within %2 s. "
                                                   "Check that it is on and on the network.")
                                        .arg(name, seconds(timeout)));
    default:
        return PrintResult::failure(QStringLiteral("Printer %1 does not answer: %2. Check that "
                                                   "it is on and on the network.")
                                        .arg(name, socket.errorString()));
    }
}

// Everything handed to the system within the deadline, or the reason it was not.
std::optional<PrintResult> writeAll(const QString &name,
                                    QTcpSocket &socket,
                                    const QByteArray &bytes,
                                    std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired()
            || (!socket.waitForBytesWritten(remaining(deadline))
                && socket.error() == QAbstractSocket::SocketTimeoutError)) {
            return PrintResult::failure(
                QStringLiteral("Printer %1 stopped taking the job: %2 of %3 bytes were sent in "
                               "%4 s. Check it for paper, a jam or an open cover, and print "
                               "again.")
                    .arg(name)
                    .arg(bytes.size() - socket.bytesToWrite())
                    .arg(bytes.size())
                    .arg(seconds(timeout)));
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            return PrintResult::failure(QStringLiteral("Printer %1 closed the connection while "
                                                       "printing: %2. Check it and print again.")
                                            .arg(name, socket.errorString()));
    }
    return std::nullopt;
}

PrintResult askForPaper(const QString &name, QTcpSocket &socket, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    socket.write(PaperStatusRequest);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline)))
            break; // the reading below finds out whether the printer is still there
    }
    QByteArray answer;
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(remaining(deadline)))
            answer += socket.readAll();
        for (const char byte : std::as_const(answer)) {
            if ((byte & StatusFixedMask) != StatusFixedBits)
                continue; // not a status byte: the printer's own chatter
            if ((byte & PaperEnd) == PaperEnd)
                return PrintResult::failure(
                    QStringLiteral("Printer %1 reports paper out. Load a new roll and print "
                                   "again.")
                        .arg(name));
            if ((byte & PaperNearEnd) == PaperNearEnd)
                return PrintResult::success(QStringLiteral("Printer %1 is running out of paper. "
                                                           "Load a new roll soon.")
                                                .arg(name));
            return PrintResult::success();
        }
    }
    // A printer that closes the connection on us may have thrown away what it had not printed;
    // one that keeps quiet is the common case and has the job.
    if (socket.state() != QAbstractSocket::ConnectedState)
        return PrintResult::failure(QStringLiteral("Printer %1 closed the connection before the "
                                                   "job was confirmed: %2. Check that it printed "
                                                   "in full.")
                                        .arg(name, socket.errorString()));
    return PrintResult::success();
}

} // namespace

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts)
{
    const QString name = address.toString();
    QTcpSocket socket;
    socket.connectToHost(address.host(), address.port());
    if (!socket.waitForConnected(int(timeouts.connect.count()))) {
        const PrintResult failed = notConnected(name, socket, timeouts.connect);
        socket.abort();
        return failed;
    }
    if (const std::optional<PrintResult> failed = writeAll(name, socket, bytes, timeouts.write)) {
        socket.abort();
        return *failed;
    }
    const PrintResult result = timeouts.status.count() > 0
                                   ? askForPaper(name, socket, timeouts.status)
                                   : PrintResult::success();
    // Whatever the printer said is read before closing: closing over unread data resets the
    // connection, and a printer may drop the end of a job on a reset.
    socket.readAll();
    socket.disconnectFromHost();
    return result;
}

} // namespace TcpPrinterLink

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
// A printer with automatic status back sends blocks of four bytes of its own accord: the first
// with bit 4 set and bits 0, 1 and 7 clear, the others with bits 4 and 7 clear.
constexpr int AsbLength = 4;
constexpr int AsbFirstMask = 0x93;
constexpr int AsbFirstBits = 0x10;
constexpr int AsbRestMask = 0x90;
// A status is one byte: more arriving this soon after it makes the answer something else.
constexpr std::chrono::milliseconds AnswerSettles{20};

enum class Paper { Waiting, Fine, Low, Out, Unknown };

bool isAsbBlock(const QByteArray &bytes, qsizetype at)
{
    if ((bytes.at(at) & AsbFirstMask) != AsbFirstBits)
        return false;
    for (qsizetype next = at + 1; next < qMin(bytes.size(), at + AsbLength); ++next) {
        if ((bytes.at(next) & AsbRestMask) != 0)
            return false;
    }
    return true;
}

// What the bytes read so far say. Anything but one status byte, after the printer's own status
// blocks, is no answer to the question: a byte of text can have the status's fixed bits and the
// paper end's, and reading it so would fail a job that was printed, and print it twice.
Paper paperFrom(const QByteArray &answer)
{
    qsizetype at = 0;
    while (at < answer.size() && isAsbBlock(answer, at)) {
        if (answer.size() - at < AsbLength)
            return Paper::Waiting;
        at += AsbLength;
    }
    const QByteArray rest = answer.mid(at);
    if (rest.isEmpty())
        return Paper::Waiting;
    const int status = static_cast<unsigned char>(rest.at(0));
    if (rest.size() > 1 || (status & StatusFixedMask) != StatusFixedBits)
        return Paper::Unknown;
    if ((status & PaperEnd) == PaperEnd)
        return Paper::Out;
    if ((status & PaperNearEnd) == PaperNearEnd)
        return Paper::Low;
    return Paper::Fine;
}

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

PrintResult resultOf(const QString &name, Paper paper, qsizetype answered)
{
    switch (paper) {
    case Paper::Out:
        return PrintResult::failure(
            QStringLiteral("Printer %1 reports paper out. Load a new roll and print again.")
                .arg(name));
    case Paper::Low:
        return PrintResult::success(
            QStringLiteral("Printer %1 is running out of paper. Load a new roll soon.").arg(name));
    case Paper::Unknown:
        // The job went out whole: sending it again blindly could print it twice.
        return PrintResult::success(
            QStringLiteral("Printer %1 took the job but answered the paper check with %2 bytes "
                           "that say nothing of its paper: check that it printed.")
                .arg(name)
                .arg(answered));
    case Paper::Waiting:
    case Paper::Fine:
        break;
    }
    return PrintResult::success();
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
        const Paper paper = paperFrom(answer);
        if (paper == Paper::Waiting)
            continue;
        if (paper != Paper::Unknown) {
            const QDeadlineTimer settles(qMin<qint64>(AnswerSettles.count(), remaining(deadline)));
            if (socket.waitForReadyRead(remaining(settles)))
                answer += socket.readAll();
        }
        return resultOf(name, paperFrom(answer), answer.size());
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

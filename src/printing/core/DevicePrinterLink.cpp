#include "DevicePrinterLink.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DevicePrinterLink {
namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// What a file of this mode is, in the words of a person setting up a printer; empty for a
// character device, the only kind a printer is.
QString whatItIs(mode_t mode)
{
    if (S_ISCHR(mode))
        return QString();
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    if (S_ISBLK(mode))
        return QStringLiteral("a disk");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no device");
}

QString notAPrinter(const QString &path, const QString &what)
{
    return QStringLiteral("%1 is %2, not a printer: give the printer's device file (such as "
                          "/dev/usb/lp0), host:port or cups:QUEUE.")
        .arg(path, what);
}

PrintResult stopped(const QString &name, qsizetype sent, qsizetype total, const QString &why)
{
    return PrintResult::failure(QStringLiteral("Printer %1 stopped taking the job after %2 of %3 "
                                               "bytes: %4. Check it for paper, a jam or an open "
                                               "cover, and that it is plugged in; then print "
                                               "again.")
                                    .arg(name)
                                    .arg(sent)
                                    .arg(total)
                                    .arg(why));
}

PrintResult writeAll(const QString &name,
                     int fd,
                     const QByteArray &bytes,
                     const PrinterTimeouts &timeouts)
{
    const QDeadlineTimer deadline(timeouts.write);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + sent, bytes.size() - sent);
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return stopped(name, sent, bytes.size(), qt_error_string(errno));
        if (deadline.hasExpired())
            return stopped(name, sent, bytes.size(), QStringLiteral("no room for more in time"));
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (polled < 0 && errno != EINTR)
            return stopped(name, sent, bytes.size(), qt_error_string(errno));
        if (polled > 0 && (ready.revents & (POLLERR | POLLHUP)) != 0)
            return stopped(name, sent, bytes.size(), QStringLiteral("the device went away"));
    }
    return PrintResult::success();
}

} // namespace

QString refusal(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    const QString what = whatItIs(status.st_mode);
    return what.isEmpty() ? QString() : notAPrinter(path, what);
}

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts)
{
    const QString name = address.devicePath();
    // A file is not even opened for writing: a pipe's reader would learn of it.
    if (const QString refused = refusal(name); !refused.isEmpty())
        return PrintResult::failure(QStringLiteral("Printer %1").arg(refused));
    const Descriptor device(::open(QFile::encodeName(name).constData(),
                                   O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (device.fd() < 0)
        return PrintResult::failure(QStringLiteral("Printer %1 cannot be opened: %2. Check that it "
                                                   "is plugged in and switched on, and that this "
                                                   "user may write to it (the lp group).")
                                        .arg(name, qt_error_string(errno)));
    // The links a printer's path goes through (udev's) may be changed between the look above
    // and the opening: what counts is what was opened.
    struct stat opened
    {};
    if (::fstat(device.fd(), &opened) != 0)
        return PrintResult::failure(
            QStringLiteral("Printer %1 cannot be opened: %2.").arg(name, qt_error_string(errno)));
    if (const QString what = whatItIs(opened.st_mode); !what.isEmpty())
        return PrintResult::failure(QStringLiteral("Printer %1").arg(notAPrinter(name, what)));
    return writeAll(name, device.fd(), bytes, timeouts);
}

} // namespace DevicePrinterLink

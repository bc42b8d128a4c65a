#include "DevicePrinterLink.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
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

} // namespace

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts)
{
    const QString name = address.devicePath();
    const Descriptor device(::open(QFile::encodeName(name).constData(),
                                   O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (device.fd() < 0)
        return PrintResult::failure(QStringLiteral("Printer %1 cannot be opened: %2. Check that it "
                                                   "is plugged in and switched on, and that this "
                                                   "user may write to it (the lp group).")
                                        .arg(name, qt_error_string(errno)));

    const QDeadlineTimer deadline(timeouts.write);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(device.fd(), bytes.constData() + sent, bytes.size() - sent);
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
        pollfd ready{device.fd(), POLLOUT, 0};
        const int polled = ::poll(&ready, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (polled < 0 && errno != EINTR)
            return stopped(name, sent, bytes.size(), qt_error_string(errno));
        if (polled > 0 && (ready.revents & (POLLERR | POLLHUP)) != 0)
            return stopped(name, sent, bytes.size(), QStringLiteral("the device went away"));
    }
    return PrintResult::success();
}

} // namespace DevicePrinterLink

#include "BackupLock.h"

#include "DbError.h"
#include "PrivateFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SqliteBusy = 5;
constexpr int SqliteCantOpen = 14;
constexpr int PollMs = 50;

} // namespace

QString BackupLock::fileName(const QString &base)
{
    return QStringLiteral(".%1.backup-lock").arg(base);
}

namespace {

// The lock file's descriptor, locked, or -1 with errno saying why not (EWOULDBLOCK: another
// program holds it).
int lockedDescriptor(const QByteArray &name, mode_t mode)
{
    // Never a link someone left there, and never handed on to pg_dump.
    const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
    if (descriptor < 0)
        return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(descriptor);
        errno = reason;
        return -1;
    }
    // The holder before removed the file as it let go: this lock is on a file nobody else will
    // open again. Take the one now there.
    struct stat held = {};
    struct stat named = {};
    if (::fstat(descriptor, &held) != 0 || ::stat(name.constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(descriptor);
        errno = EAGAIN;
        return -1;
    }
    return descriptor;
}

} // namespace

BackupLock::BackupLock(const QString &folder, const QString &base, int waitMs)
    : m_path(QDir(folder).filePath(fileName(base)))
{
    const QByteArray name = QFile::encodeName(m_path);
    const bool group = PrivateFile::permissions().testFlag(QFileDevice::ReadGroup);
    const mode_t mode = S_IRUSR | S_IWUSR | (group ? S_IRGRP | S_IWGRP : 0);
    const QDeadlineTimer deadline(waitMs);
    while ((m_descriptor = lockedDescriptor(name, mode)) < 0) {
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if ((reason == EWOULDBLOCK || reason == EAGAIN) && !deadline.hasExpired()) {
            QThread::msleep(PollMs);
            continue;
        }
        if (reason != EWOULDBLOCK && reason != EAGAIN)
            throw DbError(SqliteCantOpen,
                          QStringLiteral("unable to lock the backup lock %1: %2")
                              .arg(QDir::toNativeSeparators(m_path),
                                   QString::fromLocal8Bit(std::strerror(reason))),
                          folder);
        throw DbError(SqliteBusy,
                      QStringLiteral("another backup into %1 did not end within %2 minutes")
                          .arg(QDir::toNativeSeparators(folder))
                          .arg(waitMs / 60000),
                      folder);
    }
}

BackupLock::~BackupLock()
{
    // Removed while still held, so that whoever waits on it takes the next file instead.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
}

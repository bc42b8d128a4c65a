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

BackupLock::BackupLock(const QString &folder, const QString &base, int waitMs)
{
    const QString path = QDir(folder).filePath(fileName(base));
    const bool group = PrivateFile::permissions().testFlag(QFileDevice::ReadGroup);
    const mode_t mode = S_IRUSR | S_IWUSR | (group ? S_IRGRP | S_IWGRP : 0);
    // Never a link someone left there, and never handed on to pg_dump.
    m_descriptor = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                          mode);
    if (m_descriptor < 0)
        throw DbError(SqliteCantOpen,
                      QStringLiteral("unable to open the backup lock %1: %2")
                          .arg(QDir::toNativeSeparators(path),
                               QString::fromLocal8Bit(std::strerror(errno))),
                      folder);
    const QDeadlineTimer deadline(waitMs);
    while (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason == EWOULDBLOCK && !deadline.hasExpired()) {
            QThread::msleep(PollMs);
            continue;
        }
        ::close(m_descriptor);
        m_descriptor = -1;
        if (reason != EWOULDBLOCK)
            throw DbError(SqliteCantOpen,
                          QStringLiteral("unable to lock the backup lock %1: %2")
                              .arg(QDir::toNativeSeparators(path),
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
    if (m_descriptor >= 0)
        ::close(m_descriptor); // the lock goes with the descriptor
}

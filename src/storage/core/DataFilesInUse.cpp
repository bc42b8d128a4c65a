#include "DataFilesInUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace DataFilesInUse {
namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every descriptor of this process, looked at through /proc: stat follows each to its file.
bool openHere(const struct stat &wanted)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QStringList entries = descriptors.entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        struct stat status = {};
        if (::stat(QFile::encodeName(descriptors.filePath(entry)).constData(), &status) == 0
            && S_ISREG(status.st_mode) && sameFile(status, wanted))
            return true;
    }
    return false;
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

bool holds(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (openHere(status))
        return true;
    for (const QLatin1String suffix :
         {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")}) {
        if (path.endsWith(suffix) && exists(path.chopped(suffix.size())))
            return true;
    }
    return exists(path + QStringLiteral("-wal")) || exists(path + QStringLiteral("-shm"));
}

QString refusal(const QString &path)
{
    return QStringLiteral("%1 is a data file in use: choose another file.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace DataFilesInUse

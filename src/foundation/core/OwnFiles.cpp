#include "OwnFiles.h"

#include "PrivateFile.h"
#include "ProgramPaths.h"
#include "ServerDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnFiles {
namespace {

bool sharedWithGroup()
{
    return PrivateFile::permissions().testFlag(QFileDevice::ReadGroup);
}

void tell(const QString &path, mode_t mode)
{
    static QSet<QString> told;
    if (told.contains(path))
        return;
    told.insert(path);
    std::fprintf(stderr,
                 "orvan: %s could be read by other users; it is now %s (mode %04o).\n",
                 qPrintable(QDir::toNativeSeparators(path)),
                 (mode & S_IRWXG) ? "yours and your group's alone" : "yours alone",
                 unsigned(mode & 07777));
    std::fflush(stderr);
}

} // namespace

bool tighten(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || status.st_uid != ::geteuid())
        return false;
    const bool folder = S_ISDIR(status.st_mode);
    if (!folder && !S_ISREG(status.st_mode))
        return false; // links, pipes and devices keep their modes
    mode_t allowed = folder ? S_IRWXU : (S_IRUSR | S_IWUSR);
    if (sharedWithGroup())
        allowed |= folder ? S_IRWXG : (S_IRGRP | S_IWGRP);
    const mode_t loose = status.st_mode & 0777 & ~allowed;
    if (loose == 0)
        return false;
    const mode_t mode = status.st_mode & 07777 & ~loose;
    if (::chmod(name.constData(), mode) != 0)
        return false;
    tell(path, mode);
    return true;
}

void tightenDataFile(const QString &dataFile)
{
    if (dataFile.isEmpty() || ServerDatabase::isUri(dataFile))
        return;
    // chmod opens nothing: SQLite's locks on the file stay as they are.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        tighten(dataFile + suffix);
}

void tightenProgramFiles()
{
    if (ProgramPaths::isPortable())
        return;
    // Only what is there: a look at --help makes no folder.
    const QString settings = ProgramPaths::settingsFile();
    tighten(QFileInfo(settings).absolutePath());
    tighten(settings);
    const QString data = ProgramPaths::dataFolderPath();
    tighten(data);
    const QDir folder(data);
    for (const QString &file : folder.entryList({QStringLiteral("*.db")}, QDir::Files))
        tightenDataFile(folder.filePath(file));
}

} // namespace OwnFiles

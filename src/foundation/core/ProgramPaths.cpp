#include "ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString folderName = QStringLiteral("orvan");

// What tests put in place of the program's own folder.
struct Stand
{
    QString portableFolder; // portable there, whatever lies beside the program
    QString programFolder;  // the program as if it lay there; comes before portableFolder
};

Stand &stand()
{
    static Stand current;
    return current;
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return QDir(QStandardPaths::writableLocation(location)).filePath(folderName);
}

// The settings, the sales and the customers are the user's own: the folder is for the user's
// eyes only. A folder that is already there keeps the permissions its owner gave it.
QString madePrivate(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return folder;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QFileDevice::Permissions allowed = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             | QFileDevice::ExeOwner;
    if (QDir().mkdir(folder, allowed))
        QFile::setPermissions(folder, allowed);
    return folder;
}

// Within the folder, and not merely beginning with its name.
bool liesWithin(const QString &path, const QString &folder)
{
    const QString inside = QDir::cleanPath(folder) + u'/';
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(inside);
}

} // namespace

namespace ProgramPaths {

QString portableMarker()
{
    return QStringLiteral("orvan.portable");
}

QString programFolder()
{
    const Stand &current = stand();
    if (!current.programFolder.isEmpty())
        return current.programFolder;
    if (!current.portableFolder.isEmpty())
        return current.portableFolder;
    return QCoreApplication::applicationDirPath();
}

bool isPortable()
{
    const Stand &current = stand();
    if (current.programFolder.isEmpty() && !current.portableFolder.isEmpty())
        return true;
    return QFileInfo::exists(QDir(programFolder()).filePath(portableMarker()));
}

QString settingsFile()
{
    const QString folder = isPortable() ? programFolder()
                                        : userFolder(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("orvan.ini"));
}

QString settingsFolder()
{
    return isPortable() ? programFolder()
                        : madePrivate(userFolder(QStandardPaths::GenericConfigLocation));
}

QString dataFolder()
{
    return isPortable() ? programFolder()
                        : madePrivate(userFolder(QStandardPaths::GenericDataLocation));
}

QString dataFolderPath()
{
    return isPortable() ? programFolder() : userFolder(QStandardPaths::GenericDataLocation);
}

QString dataFile(const QString &name)
{
    return QDir(dataFolder()).filePath(name);
}

QString shippedFolder()
{
    if (isPortable())
        return programFolder();
    return QDir::cleanPath(programFolder() + QStringLiteral("/../share/") + folderName);
}

QString resourceFile(const QString &name)
{
    if (!isPortable()) {
        const QString own = QDir(userFolder(QStandardPaths::GenericDataLocation)).filePath(name);
        if (QFileInfo::exists(own))
            return own;
    }
    return QDir(shippedFolder()).filePath(name);
}

QString writableResourceFile(const QString &name)
{
    const QString path = QDir(dataFolder()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString savePathFor(const QString &path)
{
    if (isPortable() || !liesWithin(path, shippedFolder()))
        return path;
    return writableResourceFile(QDir(shippedFolder()).relativeFilePath(path));
}

void setPortableFolder(const QString &folder)
{
    stand().portableFolder = folder;
}

void setProgramFolder(const QString &folder)
{
    stand().programFolder = folder;
}

} // namespace ProgramPaths

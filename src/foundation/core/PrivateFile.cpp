#include "PrivateFile.h"

#include "DatabaseKeys.h"
#include "Numbers.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFile {

QFileDevice::Permissions permissions()
{
    QFileDevice::Permissions allowed = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (Numbers::leadingWhole(ReadIniValue(DatabaseKeys::GroupAccess)) == 1)
        allowed |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return allowed;
}

bool createEmpty(const QString &path)
{
    QFile file(path);
    // Opening applies the user's umask, which may take the group's access away again.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions())
           && file.setPermissions(permissions());
}

bool restrict(const QString &path)
{
    return QFile::setPermissions(path, permissions());
}

bool makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink() || !makeFolder(info.absolutePath()))
        return false;
    QFileDevice::Permissions allowed = permissions() | QFileDevice::ExeOwner;
    if (allowed.testFlag(QFileDevice::ReadGroup))
        allowed |= QFileDevice::ExeGroup;
    // Another program may make it this moment (two backups at once): theirs will do.
    if (!QDir().mkdir(folder, allowed))
        return QFileInfo(folder).isDir();
    // The user's umask may take the group's access away again.
    return QFile::setPermissions(folder, allowed);
}

} // namespace PrivateFile

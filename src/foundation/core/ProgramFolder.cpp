#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridePath()
{
    static QString folder;
    return folder;
}
} // namespace

namespace ProgramFolder {

QString path()
{
    return overridePath().isEmpty() ? QCoreApplication::applicationDirPath() : overridePath();
}

void setPath(const QString &folder)
{
    overridePath() = folder;
}

QString filePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace ProgramFolder

#include "DamagedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace DamagedFiles {
namespace {

QSet<QString> &marked()
{
    static QSet<QString> files;
    return files;
}

QString key(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

void mark(const QString &file)
{
    if (!file.isEmpty())
        marked().insert(key(file));
}

bool isMarked(const QString &file)
{
    return !file.isEmpty() && marked().contains(key(file));
}

void clear(const QString &file)
{
    marked().remove(key(file));
}

} // namespace DamagedFiles

#include "NameOnlyIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>

NameOnlyIconProvider::NameOnlyIconProvider()
{
    // A folder's own icon is read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

QMimeType NameOnlyIconProvider::typeByName(const QFileInfo &info) const
{
    return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType known = typeByName(info);
    if (!known.isDefault()) {
        const QIcon themed = QIcon::fromTheme(known.iconName());
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot())
        return QCoreApplication::translate("QAbstractFileIconProvider", "Drive");
    if (info.isDir())
        return QCoreApplication::translate("QAbstractFileIconProvider", "Folder");
    const QMimeType known = typeByName(info);
    if (known.isDefault()) {
        const QString suffix = info.suffix();
        return suffix.isEmpty()
                   ? QCoreApplication::translate("QAbstractFileIconProvider", "File")
                   : QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg(suffix);
    }
    return known.comment().isEmpty() ? known.name() : known.comment();
}

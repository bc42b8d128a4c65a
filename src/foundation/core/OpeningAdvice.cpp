#include "OpeningAdvice.h"

#include "DbError.h"
#include "ProgramPaths.h"
#include "ServerDatabase.h"
#include "ServerErrors.h"
#include "SystemKeys.h"

#include <QDir>
#include <QFileInfo>

namespace OpeningAdvice {

QString cause(const DbError &error, const QString &file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty())
        return QStringLiteral("No file is named.");
    // A server's errors say themselves what is wrong; there is no file to look at.
    if (ServerDatabase::isUri(file))
        return error.number() == ServerErrors::NoCompany
                   ? QStringLiteral("The database holds none of the company's tables.")
                   : QString();
    if (!info.exists())
        return QStringLiteral("The file does not exist: is the disk or network folder that holds "
                              "it connected?");
    if (!info.isFile())
        return QStringLiteral("It is a folder, a device or a pipe, not a data file.");
    if (error.isDamaged())
        return QStringLiteral("The file is damaged.");
    if (error.isReadOnly())
        return QStringLiteral("The file or its folder is read-only for this user: nothing could "
                              "be stored in it.");
    if (error.description().contains(QLatin1String("not a database")))
        return QStringLiteral("The file is not an Orvan data file.");
    return QStringLiteral("The file cannot be opened: its permissions, or its folder's, may not "
                          "allow it.");
}

QString directorySetting()
{
    return QStringLiteral("%1/%2 in %3")
        .arg(QLatin1String(SystemKeys::DirectoryPath.section),
             QLatin1String(SystemKeys::DirectoryPath.name),
             QDir::toNativeSeparators(ProgramPaths::settingsFile()));
}

QString forDirectory(const DbError &error, const QString &path)
{
    const QString named = path.trimmed().isEmpty()
                              ? QStringLiteral("The company directory is not set")
                              : QStringLiteral("The company directory %1 cannot be opened")
                                    .arg(QDir::toNativeSeparators(path));
    const QString why = path.trimmed().isEmpty() ? QString() : u' ' + cause(error, path);
    return named + QStringLiteral(" (setting ") + directorySetting() + QStringLiteral(").") + why;
}

} // namespace OpeningAdvice

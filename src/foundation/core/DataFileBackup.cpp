#include "DataFileBackup.h"

#include "BackupLock.h"
#include "Clock.h"
#include "DataFile.h"
#include "DatabaseCopy.h"
#include "DatabaseKeys.h"
#include "DbError.h"
#include "Numbers.h"
#include "PrivateFile.h"
#include "ServerDatabase.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int SqliteCantOpen = 14;
const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString folderFor(const QString &dataFile, const QString &setting)
{
    if (ServerDatabase::isUri(dataFile))
        return ServerBackup(dataFile).folderFor(setting);
    const QDir beside = QFileInfo(dataFile).absoluteDir();
    const QString folder = setting.isEmpty() ? QStringLiteral("Backups") : setting;
    return QDir::cleanPath(beside.absoluteFilePath(folder));
}

// Renames done so far, undone when a later step fails.
class Renames
{
public:
    void move(const QString &from, const QString &to)
    {
        if (!QFile::rename(from, to))
            throw DbError(SqliteCantOpen,
                          QStringLiteral("%1 cannot be renamed to %2").arg(shown(from), shown(to)),
                          from);
        m_done.append({from, to});
    }
    void undo()
    {
        for (auto it = m_done.crbegin(); it != m_done.crend(); ++it)
            QFile::rename(it->second, it->first);
        m_done.clear();
    }

private:
    QList<std::pair<QString, QString>> m_done;
};

} // namespace

DataFileBackup::DataFileBackup(const QString &dataFile)
    : DataFileBackup(dataFile,
                     folderFor(dataFile, ReadIniValue(DatabaseKeys::BackupFolder)),
                     int(Numbers::leadingWhole(ReadIniValue(DatabaseKeys::BackupsKept))))
{}

DataFileBackup::DataFileBackup(const QString &dataFile, const QString &folder, int kept)
    : m_dataFile(dataFile)
    , m_folder(folder)
    , m_kept(kept > 0 ? qMin(kept, 1000) : DefaultKept)
{
    if (ServerDatabase::isUri(dataFile)) {
        m_server.emplace(dataFile);
        m_base = m_server->baseName();
        m_suffix = ServerBackup::suffix();
    } else {
        m_base = QFileInfo(dataFile).completeBaseName();
        m_suffix = QStringLiteral(".db");
    }
}

QList<DataFileBackup::Copy> DataFileBackup::copies() const
{
    const QRegularExpression name(
        QStringLiteral("^%1-(\\d{8}-\\d{6})%2$")
            .arg(QRegularExpression::escape(m_base), QRegularExpression::escape(m_suffix)));
    QList<Copy> list;
    const QDir folder(m_folder);
    for (const QString &file :
         folder.entryList({m_base + QStringLiteral("-*") + m_suffix}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        const QDateTime moment = QDateTime::fromString(match.captured(1), stampFormat);
        if (moment.isValid())
            list.append({folder.filePath(file), moment});
    }
    std::sort(list.begin(), list.end(), [](const Copy &a, const Copy &b) {
        return a.madeAt > b.madeAt;
    });
    return list;
}

bool DataFileBackup::isDue(const QDate &day) const
{
    const QList<Copy> made = copies();
    return std::none_of(made.cbegin(), made.cend(), [&day](const Copy &copy) {
        return copy.madeAt.date() == day;
    });
}

DataFileBackup::Copy DataFileBackup::make() const
{
    return *makeUnlessMadeOn(std::nullopt);
}

std::optional<DataFileBackup::Copy> DataFileBackup::makeIfDue(const QDate &day) const
{
    return makeUnlessMadeOn(day);
}

QString DataFileBackup::pathFor(const QDateTime &moment) const
{
    return QDir(m_folder).filePath(m_base + u'-' + moment.toString(stampFormat) + m_suffix);
}

std::optional<DataFileBackup::Copy> DataFileBackup::makeUnlessMadeOn(
    const std::optional<QDate> &day) const
{
    if (!PrivateFile::makeFolder(m_folder))
        throw DbError(SqliteCantOpen,
                      QStringLiteral("unable to open the backup folder %1").arg(shown(m_folder)),
                      m_folder);
    if (!m_server) {
        DataFile::ensureRegularOrMissing(m_dataFile);
        if (!QFileInfo::exists(m_dataFile))
            throw DbError(SqliteCantOpen,
                          QStringLiteral("unable to open database file %1").arg(shown(m_dataFile)),
                          m_dataFile);
    }
    const BackupLock lock(m_folder, m_base);
    if (day && !isDue(*day))
        return std::nullopt;
    // A copy made in this second by the backup that went before keeps its name.
    QDateTime moment = Clock::now();
    while (QFileInfo::exists(pathFor(moment)) || QFileInfo(pathFor(moment)).isSymLink())
        moment = moment.addSecs(1);
    const QString path = pathFor(moment);
    // Written under another name first: a copy cut short never looks like a backup.
    const QString partial = path + QStringLiteral(".partial");
    removeUnfinished();
    if (!PrivateFile::createEmpty(partial))
        throw DbError(SqliteCantOpen,
                      QStringLiteral("unable to write the backup %1").arg(shown(partial)),
                      partial);
    try {
        if (m_server)
            m_server->dump(partial);
        else
            DatabaseCopy::make(m_dataFile, partial);
    } catch (const DbError &) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(SqliteCantOpen,
                      QStringLiteral("unable to write the backup %1").arg(shown(path)),
                      path);
    }
    removeBeyondKept();
    return Copy{path, QDateTime::fromString(moment.toString(stampFormat), stampFormat)};
}

void DataFileBackup::removeUnfinished() const
{
    // Copies a killed program left half made, with whatever SQLite kept beside them.
    const QDir folder(m_folder);
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QStringList left = folder.entryList({m_base + QStringLiteral("-*") + m_suffix
                                                   + QStringLiteral(".partial") + suffix},
                                                  QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &file : left)
            QFile::remove(folder.filePath(file));
    }
}

void DataFileBackup::removeBeyondKept() const
{
    const QList<Copy> made = copies();
    for (qsizetype i = m_kept; i < made.size(); ++i)
        QFile::remove(made[i].path);
}

QString DataFileBackup::restore(const Copy &copy) const
{
    if (m_server) {
        m_server->restore(copy.path);
        return QString();
    }
    // Not while a backup reads the file that is about to be put aside.
    std::optional<BackupLock> lock;
    if (QFileInfo(m_folder).isDir())
        lock.emplace(m_folder, m_base);
    const QString replaced = m_dataFile + QStringLiteral(".replaced-")
                             + Clock::now().toString(stampFormat);
    const QString restoring = m_dataFile + QStringLiteral(".restoring");
    Renames renames;
    try {
        QFile::remove(restoring);
        if (!PrivateFile::createEmpty(restoring))
            throw DbError(SqliteCantOpen,
                          QStringLiteral("unable to copy %1 to %2")
                              .arg(shown(copy.path), shown(restoring)),
                          m_dataFile);
        // Through SQLite, page by page, and checked before anything is moved: no descriptor of
        // ours on a data file is ever closed behind SQLite's back, which would drop its locks.
        DatabaseCopy::make(copy.path, restoring);
        // A journal left beside the old file belongs to it: played back into the copy, it would
        // damage it. It goes aside first, then the file itself.
        for (const QString &suffix : {QStringLiteral("-journal"),
                                      QStringLiteral("-wal"),
                                      QStringLiteral("-shm"),
                                      QString()}) {
            if (QFileInfo::exists(m_dataFile + suffix) || QFileInfo(m_dataFile + suffix).isSymLink())
                renames.move(m_dataFile + suffix, replaced + suffix);
        }
        renames.move(restoring, m_dataFile);
    } catch (const DbError &) {
        QFile::remove(restoring);
        renames.undo();
        throw;
    }
    return QFileInfo::exists(replaced) ? replaced : QString();
}

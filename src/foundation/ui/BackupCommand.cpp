/*
 * Runs DataFileBackup's copying for a screen and reports its failures. make and makeIfDue run the
 * backup under a wait cursor. failureText builds the message that showFailure puts in a warning
 * dialog, with the error's details attached. The message names the data file and the error. It
 * then adds FailureAdvice's advice for that error, or, when there is none, the backup folder, the
 * setting that chooses it and the default used when that setting is empty.
 */
#include "BackupCommand.h"

#include "DatabaseKeys.h"
#include "Dialogs.h"
#include "FailureAdvice.h"
#include "ProgramPaths.h"

#include <QApplication>
#include <QDir>

namespace BackupCommand {

namespace {

// The cursor is restored both on a normal return and on an exception, so a thrown DbError reaches
// the caller with the cursor back to normal. The work's result is returned unchanged, whatever its
// type.
template<typename Work>
auto withWaitCursor(const Work &work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto made = work();
        QApplication::restoreOverrideCursor();
        return made;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
}

} // namespace

DataFileBackup::Copy make(const DataFileBackup &backup)
{
    return withWaitCursor([&backup] { return backup.make(); });
}

std::optional<DataFileBackup::Copy> makeIfDue(const DataFileBackup &backup, const QDate &day)
{
    return withWaitCursor([&] { return backup.makeIfDue(day); });
}

QString failureText(const DataFileBackup &backup, const DbError &error)
{
    // Advice for the error takes the place of the folder text below; the folder is explained only
    // when this is empty.
    const QString advice = FailureAdvice::forError(error, FailureAdvice::Stored::Nothing);
    // The default depends on the kind of backup: a server's goes under the program's data folder,
    // one subfolder per server and database, and a file's goes beside the data file.
    const QString byDefault = backup.isServer()
                                  ? QStringLiteral("a folder \"backups\" in %1, one folder "
                                                   "inside it for each server and database")
                                        .arg(QDir::toNativeSeparators(ProgramPaths::dataFolder()))
                                  : QStringLiteral("a folder \"Backups\" beside the data file");
    const QString where = QStringLiteral("Backups go to %1 (setting %2/%3 in %4; empty means %5).")
                              .arg(QDir::toNativeSeparators(backup.folder()),
                                   QLatin1String(DatabaseKeys::BackupFolder.section),
                                   QLatin1String(DatabaseKeys::BackupFolder.name),
                                   QDir::toNativeSeparators(ProgramPaths::settingsFile()),
                                   byDefault);
    const QString what = backup.isServer() ? QStringLiteral("the company's database")
                                           : QStringLiteral("the data file");
    return QStringLiteral("The backup of %1 %2 could not be made.\n%3\n\n")
               .arg(what, QDir::toNativeSeparators(backup.dataFile()), error.text())
           + (advice.isEmpty() ? where : advice);
}

void showFailure(const DataFileBackup &backup, const DbError &error)
{
    Dialogs::message(failureText(backup, error), QString(), Dialogs::Icon::Warning, error.details());
}

} // namespace BackupCommand

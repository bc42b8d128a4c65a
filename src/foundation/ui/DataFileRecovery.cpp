/*
 * The logon's dialogs around opening a company. OpenCompany calls CompanyOpening::open; when the
 * company has no data file, it asks for one through SelectDataFile and opens once more. It turns
 * UnknownCompany into Stopped and a still-missing file into NeedsRecovery. RecoverDataFile gathers
 * the failure, the company's data file, the default data file and the newest backup into
 * RecoveryFacts. It then asks RecoveryQuestion's question and runs the chosen answer inside
 * Command::run. A chosen data file is refused when it holds DRCOMP or SQLite cannot read it.
 */
#include "DataFileRecovery.h"

#include "Command.h"
#include "CompanyDirectory.h"
#include "DataFileBackup.h"
#include "Dialogs.h"
#include "RecoveryQuestion.h"
#include "TableExists.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString dataFileFilter = QStringLiteral("Orvan data files (*.db)");
const QString serverBackupFilter = QStringLiteral("Backups of a server's database (*.dump)");

// A DbError while checking counts as a directory database, so the caller refuses an unreadable
// file the same way.
bool isDirectoryDatabase(const QString &file)
{
    try {
        return TableExists(file, QStringLiteral("DRCOMP"));
    } catch (const DbError &) {
        return true; // a file SQLite cannot read is no data file either
    }
}

void refuseDirectoryDatabase()
{
    Dialogs::message(QStringLiteral("Please select correct data file, Try Again later!"),
                     QString(),
                     Dialogs::Icon::Critical);
}

// The default data file is created only when it is missing; an existing one is used as it stands.
// The company row is pointed at it only after any creation.
void useDefaultDataFile(CompanyDirectory &directory, qint64 companyRowId)
{
    const QString fallback = CompanyOpening::defaultDataFile();
    if (!QFileInfo::exists(fallback))
        CompanyOpening::createDataFile(fallback, false);
    directory.setDataFile(companyRowId, fallback);
}

// Returns the backup's own entry when the chosen path is one of its copies, compared as QFileInfo.
// Any other file gets its last-modified time as madeAt, which the messages below then show.
DataFileBackup::Copy copyAt(const DataFileBackup &backup, const QString &path)
{
    for (const DataFileBackup::Copy &copy : backup.copies()) {
        if (QFileInfo(copy.path) == QFileInfo(path))
            return copy;
    }
    return {path, QFileInfo(path).lastModified()};
}

void restoreBackup(const DataFileBackup &backup, const DataFileBackup::Copy &newest)
{
    // The dialog starts at the newest copy. A server's backup is filtered for dump archives; a
    // file's backup is filtered for data files.
    const QString chosen = Dialogs::openFile(QStringLiteral("Restore Backup"),
                                             backup.isServer() ? serverBackupFilter : dataFileFilter,
                                             newest.path);
    if (chosen.isEmpty())
        return;
    // An archive of a server's database is no SQLite file; pg_restore refuses what is not one.
    if (!backup.isServer() && isDirectoryDatabase(chosen)) {
        refuseDirectoryDatabase();
        return;
    }
    const DataFileBackup::Copy copy = copyAt(backup, chosen);
    // restore returns the path the replaced file is kept under, or empty when nothing stood there;
    // only the data-file message below uses it.
    const QString replaced = backup.restore(copy);
    if (backup.isServer()) {
        Dialogs::message(QStringLiteral("The backup made on %1 is now the company's data in the "
                                        "database %2.\nWhat was stored after the backup was made "
                                        "must be keyed in again.")
                             .arg(copy.madeAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                  backup.dataFile()),
                         QStringLiteral("Restore Backup"),
                         Dialogs::Icon::Information);
        return;
    }
    const QString kept = replaced.isEmpty() ? QStringLiteral("No file stood in its place.")
                                            : QStringLiteral("The file it replaced is kept as %1.")
                                                  .arg(QDir::toNativeSeparators(replaced));
    Dialogs::message(QStringLiteral("The backup made on %1 is now the data file %2.\n%3\nWhat was "
                                    "stored after the backup was made must be keyed in again.")
                         .arg(copy.madeAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                              QDir::toNativeSeparators(backup.dataFile()),
                              kept),
                     QStringLiteral("Restore Backup"),
                     Dialogs::Icon::Information);
}

} // namespace

OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName)
{
    OpenCompanyResult result = CompanyOpening::open(directory, companyName);
    // Only one extra attempt is made. If the user cancels or is refused, the status stays
    // NoDataFile, and the switch below turns it into NeedsRecovery.
    if (result.status == OpenCompanyResult::Status::NoDataFile) {
        Dialogs::message(QStringLiteral("Server Not specified Please Provide Server Details "));
        if (SelectDataFile(directory, result.companyRowId))
            result = CompanyOpening::open(directory, companyName);
    }
    switch (result.status) {
    // UnknownCompany ends in a message and Stopped; every other status passes through unchanged.
    case OpenCompanyResult::Status::UnknownCompany:
        Dialogs::message(QStringLiteral("Cannot Load Company Details"));
        result.status = OpenCompanyResult::Status::Stopped;
        break;
    case OpenCompanyResult::Status::NoDataFile:
        // Still no file: the recovery offers one again, or the default data file.
        result.status = OpenCompanyResult::Status::NeedsRecovery;
        result.error = DbError(14,
                               QStringLiteral("No data file is set for the company \"%1\"")
                                   .arg(companyName));
        break;
    default:
        break;
    }
    return result;
}

bool SelectDataFile(CompanyDirectory &directory, qint64 companyRowId)
{
    // Returns false on a cancelled dialog or a refused file; the company row is changed only after
    // both checks pass.
    const QString file = Dialogs::openFile(QStringLiteral("Select Data File Name"), dataFileFilter);
    if (file.isEmpty())
        return false;
    if (isDirectoryDatabase(file)) {
        refuseDirectoryDatabase();
        return false;
    }
    directory.setDataFile(companyRowId, file);
    Dialogs::message(QStringLiteral("Data File Selected Successfully.."));
    return true;
}

void RecoverDataFile(CompanyDirectory &directory, const OpenCompanyResult &failed)
{
    RecoveryFacts facts;
    facts.error = failed.error;
    facts.companyName = failed.details.name;
    facts.dataFile = failed.details.dataFile;
    facts.defaultDataFile = CompanyOpening::defaultDataFile();
    // The backup object is built even when no data file is set. Copies and folder are read only
    // when a path exists, so newestBackup and backupFolder stay empty otherwise.
    const DataFileBackup backup(facts.dataFile);
    if (!facts.dataFile.isEmpty()) {
        const QList<DataFileBackup::Copy> copies = backup.copies();
        if (!copies.isEmpty())
            facts.newestBackup = copies.first();
        facts.backupFolder = backup.folder();
    }
    const RecoveryQuestion question = RecoveryQuestion::build(facts);
    // Dialogs::choose gives the pressed button's position, and answerAt maps it back to an Answer.
    const RecoveryQuestion::Answer answer = question.answerAt(
        Dialogs::choose(question.text, question.buttons));
    Command::run([&] {
        switch (answer) {
        case RecoveryQuestion::Answer::SelectFile:
            SelectDataFile(directory, failed.companyRowId);
            return;
        case RecoveryQuestion::Answer::DefaultFile:
            useDefaultDataFile(directory, failed.companyRowId);
            return;
        case RecoveryQuestion::Answer::RestoreBackup:
            // restoreBackup works on the backup built from the company's data file above.
            restoreBackup(backup, *facts.newestBackup);
            return;
        case RecoveryQuestion::Answer::Cancel:
            return;
        }
    });
}

/*
 * Parses the backup tool's options, signs in read-only with the right to Backup Data File, and
 * copies the signed-in company's data through DataFileBackup, either always or only when today has
 * no copy. A failure while copying is rewritten as a CommandLineFailure that names the source and
 * the folder. That failure, and any other, reaches one of two outer handlers, which sign out and
 * print a single line. Once parsing has begun, every path signs out, success included.
 */
#include "BackupCommandLine.h"

#include "AppState.h"
#include "Clock.h"
#include "CommandLineFailure.h"
#include "CommandLineLogon.h"
#include "CommandLineMain.h"
#include "DataFileBackup.h"
#include "DbError.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

void addOptions(QCommandLineParser &parser)
{
    // Builds an option that takes a value and has no description of its own.
    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    parser.addOptions({QCommandLineOption(QStringLiteral("help")),
                       QCommandLineOption(QStringLiteral("version")),
                       QCommandLineOption(QStringLiteral("if-due")),
                       valued("company", "name"),
                       valued("user", "id")});
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The message names what was being copied and where the copies go, so that whoever reads the
// timer's log knows which setting or folder to look at.
[[noreturn]] void backupFailed(const DataFileBackup &backup, const DbError &error)
{
    // The wording depends on whether the backup reads a server database or a file; shown() gives
    // both paths with the platform's separators.
    const QString what = backup.isServer() ? QStringLiteral("the company's database")
                                           : QStringLiteral("the data file");
    CommandLineFailure::failed(
        QStringLiteral("The backup of %1 %2 to %3 could not be made: %4")
            .arg(what, shown(backup.dataFile()), shown(backup.folder()), error.textNamingFile()));
}

} // namespace

// The prompt is kept and passed to the logon, where it is the last source of a password after the
// file and the variable named in usage().
BackupCommandLine::BackupCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword)
    : m_out(out)
    , m_err(err)
    , m_askPassword(std::move(askPassword))
{}

QString BackupCommandLine::usage()
{
    return QStringLiteral(
        "Usage: orvan-backup [--if-due] [--company NAME] [--user ID]\n"
        "Makes a backup of the company's data now and prints the copy's path. The copies go\n"
        "where the first logon of the day puts its own (Database/BackupFolder in orvan.ini),\n"
        "and only the newest Database/BackupsKept of them stay.\n"
        "  --if-due   only when today has no backup yet (else says so and makes none)\n"
        "Logon: --company NAME (default: as at the last logon), --user ID (default: the saved\n"
        "one), who needs the right to Backup Data File; the password from the file\n"
        "ORVAN_PASSWORD_FILE names (yours alone), from ORVAN_PASSWORD, or asked on the\n"
        "terminal.\n"
        "Exit status: 0 made (or not due), 1 failed (logon, rights, the backup), 2 wrong\n"
        "command line.\n");
}

int BackupCommandLine::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    try {
        // QCommandLineParser::parse takes the first element as the program's name, so one is put
        // in front of the arguments.
        if (!parser.parse(QStringList{QStringLiteral("orvan-backup")} + arguments))
            CommandLineFailure::usage(parser.errorText());
        if (CommandLineMain::answeredHelpOrVersion(parser,
                                                   m_out,
                                                   QStringLiteral("orvan-backup"),
                                                   usage()))
            return Success;
        if (!parser.positionalArguments().isEmpty())
            CommandLineFailure::usage(QStringLiteral("Unexpected \"%1\": there are options only.")
                                          .arg(parser.positionalArguments().first()));
        // Only read: a backup must never be what changes the file it copies.
        CommandLineLogon::signInFor(parser.value(QStringLiteral("company")),
                                    parser.value(QStringLiteral("user")),
                                    m_askPassword,
                                    QStringLiteral("frmBackup"),
                                    QStringLiteral("Backup Data File"),
                                    DataFile::Access::ReadOnly);
        // The backup is built from the path of the connection the logon has just opened, so it
        // copies whichever company --company selected.
        const DataFileBackup backup(Sql::filePath(AppState::instance().DataConnection));
        std::optional<DataFileBackup::Copy> copy;
        // The inner try catches only the copy's own DbError, so its message can name the data and
        // the folder. A DbError from the logon goes straight to the outer handler.
        try {
            // A counter's first logon of the day may be making it this moment: the copy it
            // made counts.
            copy = parser.isSet(QStringLiteral("if-due")) ? backup.makeIfDue(Clock::today())
                                                          : backup.make();
        } catch (const DbError &error) {
            // backupFailed throws a CommandLineFailure, which leaves this handler and is caught by
            // the outer one below.
            backupFailed(backup, error);
        }
        // When no copy comes back, nothing was made; the run still ends in Success.
        if (copy)
            m_out << shown(copy->path) << '\n';
        else
            m_out << "Today's backup is made already; none made now.\n";
        m_out.flush();
    } catch (const CommandLineFailure &failed) {
        // Signing out comes before the message on every failure, including one raised before or
        // during the logon itself.
        CommandLineLogon::signOut();
        m_err << "orvan-backup: " << failed.message.simplified() << '\n';
        m_err.flush();
        return failed.status;
    } catch (const DbError &error) {
        CommandLineLogon::signOut();
        m_err << "orvan-backup: " << error.textNamingFile().simplified() << '\n';
        m_err.flush();
        return Failed;
    }
    CommandLineLogon::signOut();
    return Success;
}

/*
 * Reads the migrate tool's command line, copies the named data file into the PostgreSQL database
 * it names through CompanyCopy, and prints a row count for each table. Help and version are
 * answered first. The file and the server are then each checked by a helper that turns any problem
 * into a usage failure. Every failure travels as an exception: a CommandLineFailure carries its
 * own exit status, a DbError from the copy becomes Failed, and each prints one line on the error
 * stream.
 */
#include "MigrateCommandLine.h"

#include "CommandLineFailure.h"
#include "CommandLineMain.h"
#include "CompanyCopy.h"
#include "DbError.h"
#include "ServerDatabase.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

// Throws through CommandLineFailure, so a caller can stop in the middle of an expression; noreturn
// lets targetFrom end in a catch with no return after it.
[[noreturn]] void usageError(const QString &message)
{
    CommandLineFailure::usage(message);
}

// An option that must be given, once, with a value.
QString onlyValue(const QCommandLineParser &parser, const QString &option, const QString &form)
{
    // The checks run in order: missing, repeated, then blank. For example, --from a --from b fails
    // the second check before either value is looked at, while --from " " fails the third.
    const QStringList values = parser.values(option);
    if (values.isEmpty())
        usageError(QStringLiteral("--%1 %2 is needed.").arg(option, form));
    if (values.size() > 1)
        usageError(QStringLiteral("Give --%1 once.").arg(option));
    if (values.first().trimmed().isEmpty())
        usageError(QStringLiteral("--%1 needs %2.").arg(option, form));
    return values.first();
}

QString sourceFrom(const QCommandLineParser &parser)
{
    const QString file = onlyValue(parser, QStringLiteral("from"), QStringLiteral("FILE.db"));
    // A server address given where the file belongs is refused here, before any connection is
    // tried.
    if (ServerDatabase::isUri(file))
        usageError(QStringLiteral("--from names the data file to copy, not a server."));
    return file;
}

// A server address that could never be opened is the command line's fault, a password in it
// too: it would sit in the shell's history and the process list.
ServerDatabase::Address targetFrom(const QCommandLineParser &parser)
{
    const QString uri = onlyValue(parser,
                                  QStringLiteral("to"),
                                  QStringLiteral("postgresql://user@host:port/database"));
    if (!ServerDatabase::isUri(uri))
        usageError(QStringLiteral("--to needs a server's address, "
                                  "postgresql://user@host:port/database: \"%1\" is none.")
                       .arg(uri));
    // A DbError from parsing becomes a usage failure, so a malformed address exits as a wrong
    // command line rather than as a failed copy.
    try {
        return ServerDatabase::parse(uri);
    } catch (const DbError &error) {
        usageError(error.description());
    }
}

} // namespace

MigrateCommandLine::MigrateCommandLine(QTextStream &out, QTextStream &err)
    : m_out(out)
    , m_err(err)
{}

QString MigrateCommandLine::usage()
{
    return QStringLiteral(
        "Usage: orvan-migrate --from FILE.db --to postgresql://user@host:port/database\n"
        "Copies a company's data file into an empty database on a PostgreSQL server, then\n"
        "checks that every table's rows and amounts agree with the file. The file is only read;\n"
        "a database that is not empty is refused. The password comes from PGPASSWORD or\n"
        "~/.pgpass, never from the command line.\n"
        "Exit status: 0 copied, 1 failed (the database is left as it was), 2 wrong command "
        "line.\n");
}

int MigrateCommandLine::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions({QCommandLineOption(QStringLiteral("help")),
                       QCommandLineOption(QStringLiteral("version")),
                       QCommandLineOption(QStringLiteral("from"), QString(), QStringLiteral("file")),
                       QCommandLineOption(QStringLiteral("to"), QString(), QStringLiteral("uri"))});
    try {
        // QCommandLineParser::parse takes the first element as the program's name, and the
        // arguments come without one, so a name is put in front.
        if (!parser.parse(QStringList{QStringLiteral("orvan-migrate")} + arguments))
            usageError(parser.errorText());
        if (CommandLineMain::answeredHelpOrVersion(parser,
                                                   m_out,
                                                   QStringLiteral("orvan-migrate"),
                                                   usage()))
            return Success;
        if (!parser.positionalArguments().isEmpty())
            usageError(QStringLiteral("\"%1\" is not an option: name the file with --from and "
                                      "the server with --to.")
                           .arg(parser.positionalArguments().first()));
        const QString file = sourceFrom(parser);
        const ServerDatabase::Address server = targetFrom(parser);
        // The parsed address is used only in the printed summary. The copy is given the text of
        // --to as typed, which onlyValue has already made the single value.
        const QString uri = parser.value(QStringLiteral("to"));

        const CompanyCopy::Outcome outcome = CompanyCopy::toServer(file, uri);
        m_out << "Copied " << QDir::toNativeSeparators(file) << " to " << server.user << '@'
              << server.display() << ":\n";
        for (const CompanyCopy::Table &table : outcome.tables)
            m_out << "  " << QStringLiteral("%1 %2").arg(table.name, -16).arg(table.rows, 10)
                  << " rows\n";
        m_out << outcome.tables.size() << " tables, " << outcome.rows
              << " rows; every table's rows and amounts agree with the data file.\n";
        if (outcome.emptied > 0)
            m_out << outcome.emptied
                  << " empty or unreadable dates, times or numbers were stored empty.\n";
        m_out.flush();
    } catch (const CommandLineFailure &failed) {
        // simplified() folds any line breaks into spaces, keeping the failure on the single line
        // the error stream promises.
        m_err << "orvan-migrate: " << failed.message.simplified() << '\n';
        m_err.flush();
        return failed.status;
    } catch (const DbError &error) {
        m_err << "orvan-migrate: " << error.textNamingFile().simplified() << '\n';
        m_err.flush();
        return Failed;
    }
    return Success;
}

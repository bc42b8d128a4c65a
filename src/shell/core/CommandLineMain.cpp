#include "CommandLineMain.h"

#include "OwnFiles.h"
#include "ProgramVersion.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const char *tool = "orvan";

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", tool, qPrintable(message));
        std::abort();
    }
}

} // namespace

namespace CommandLineMain {

void quietToolkit(const char *toolName)
{
    tool = toolName;
    qInstallMessageHandler(quiet);
}

int run(const Command &command)
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvan"));
    OwnFiles::tightenProgramFiles();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(out, err, QCoreApplication::arguments().mid(1));
}

bool answeredHelpOrVersion(const QCommandLineParser &parser,
                           QTextStream &out,
                           const QString &toolName,
                           const QString &usage)
{
    // Asked by name only when given: a tool without --version has the option undefined.
    const QStringList given = parser.optionNames();
    if (given.contains(QStringLiteral("help")))
        out << usage;
    else if (given.contains(QStringLiteral("version")))
        out << toolName << ' ' << ProgramVersion() << '\n';
    else
        return false;
    out.flush();
    return true;
}

} // namespace CommandLineMain

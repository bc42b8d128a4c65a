#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <functional>

// What the main() of every command-line tool does around its command: a failure writes one line
// on the error stream, so the toolkit's and the drivers' own notes (a cron job has no
// XDG_RUNTIME_DIR, for one) are kept off it; the application is named, so the settings are the
// program's; and the command runs on the process's arguments with the standard streams.
namespace CommandLineMain {

// Call first, before the application object is made. toolName starts a fatal error's line.
void quietToolkit(const char *toolName);

using Command = std::function<int(QTextStream &out, QTextStream &err, const QStringList &arguments)>;

// With the application object made: the command's exit status.
int run(const Command &command);

// --help and --version answered as every tool answers them, the answer written to out: true when
// the command line asked for one of them (and nothing else is to be done).
bool answeredHelpOrVersion(const QCommandLineParser &parser,
                           QTextStream &out,
                           const QString &toolName,
                           const QString &usage);

} // namespace CommandLineMain

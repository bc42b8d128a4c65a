// orvan-report: the reports of the program from the command line. See ReportCommandLine.h and
// the README.

#include "ReportCommandLine.h"
#include "TerminalPassword.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A PDF needs fonts and a paint engine, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvan"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    ReportCommandLine command(out, err, &askPasswordOnTerminal);
    return command.run(QGuiApplication::arguments().mid(1));
}

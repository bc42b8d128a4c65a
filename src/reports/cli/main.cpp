// orvan-report: the reports of the program from the command line. See ReportCommandLine.h and
// docs/reports.md.

#include "CommandLineMain.h"
#include "ReportCommandLine.h"
#include "TerminalPassword.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    CommandLineMain::quietToolkit("orvan-report");
    // A PDF needs fonts and a paint engine, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return CommandLineMain::run(
        [](QTextStream &out, QTextStream &err, const QStringList &arguments) {
            return ReportCommandLine(out, err, &askPasswordOnTerminal).run(arguments);
        });
}

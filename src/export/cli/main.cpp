// orvan-export: the accounting exports from the command line. See ExportCommandLine.h and
// docs/exports.md.

#include "CommandLineMain.h"
#include "ExportCommandLine.h"
#include "TerminalPassword.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    CommandLineMain::quietToolkit("orvan-export");
    QCoreApplication app(argc, argv);
    return CommandLineMain::run(
        [](QTextStream &out, QTextStream &err, const QStringList &arguments) {
            return ExportCommandLine(out, err, &askPasswordOnTerminal).run(arguments);
        });
}

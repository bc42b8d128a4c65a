// orvan-print: a stored bill or receipt printed again on a receipt printer. See
// ReprintCommandLine.h and docs/counter.md.

#include "CommandLineMain.h"
#include "ReprintCommandLine.h"
#include "TerminalPassword.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    CommandLineMain::quietToolkit("orvan-print");
    QCoreApplication app(argc, argv);
    return CommandLineMain::run(
        [](QTextStream &out, QTextStream &err, const QStringList &arguments) {
            return ReprintCommandLine(out, err, &askPasswordOnTerminal).run(arguments);
        });
}

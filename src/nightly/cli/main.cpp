// orvan-backup: the company's backup made from the command line. See
// BackupCommandLine.h and docs/backups.md.

#include "BackupCommandLine.h"
#include "CommandLineMain.h"
#include "TerminalPassword.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    CommandLineMain::quietToolkit("orvan-backup");
    QCoreApplication app(argc, argv);
    return CommandLineMain::run(
        [](QTextStream &out, QTextStream &err, const QStringList &arguments) {
            return BackupCommandLine(out, err, &askPasswordOnTerminal).run(arguments);
        });
}

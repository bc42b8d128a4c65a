// orvan-migrate: a company's data file copied to a PostgreSQL server. See MigrateCommandLine.h
// and docs/several-counters.md.

#include "CommandLineMain.h"
#include "MigrateCommandLine.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    CommandLineMain::quietToolkit("orvan-migrate");
    QCoreApplication app(argc, argv);
    return CommandLineMain::run(
        [](QTextStream &out, QTextStream &err, const QStringList &arguments) {
            return MigrateCommandLine(out, err).run(arguments);
        });
}

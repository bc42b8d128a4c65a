// orvan-migrate: a company's data file copied to a PostgreSQL server. See MigrateCommandLine.h
// and docs/several-counters.md.

#include "MigrateCommandLine.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// The error stream carries our one line and nothing else: the drivers' own notes would break
// that for whoever reads it.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "orvan-migrate: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietToolkit);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvan"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    MigrateCommandLine command(out, err);
    return command.run(QCoreApplication::arguments().mid(1));
}

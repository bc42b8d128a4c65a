// orvan-backup: the company's backup made from the command line. See
// BackupCommandLine.h and the README.

#include "BackupCommandLine.h"
#include "TerminalPassword.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// The error stream carries our one line and nothing else: the toolkit's and the drivers' own
// notes would break that for whoever reads it.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "orvan-backup: %s\n", qPrintable(message));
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
    BackupCommandLine command(out, err, &askPasswordOnTerminal);
    return command.run(QCoreApplication::arguments().mid(1));
}

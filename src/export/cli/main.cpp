// orvan-export: the accounting exports from the command line. See ExportCommandLine.h and
// docs/exports.md.

#include "ExportCommandLine.h"
#include "TerminalPassword.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// The error stream carries our one line and nothing else, for whoever reads the job's mail.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "orvan-export: %s\n", qPrintable(message));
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
    ExportCommandLine command(out, err, &askPasswordOnTerminal);
    return command.run(QCoreApplication::arguments().mid(1));
}

// orvan-report: the reports of the program from the command line. See ReportCommandLine.h and
// docs/reports.md.

#include "ReportCommandLine.h"
#include "TerminalPassword.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// The error stream carries our one line and nothing else: the toolkit's own notes (a cron job
// has no XDG_RUNTIME_DIR, for one) would break that for whoever reads it.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "orvan-report: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietToolkit);
    // A PDF needs fonts and a paint engine, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orvan"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    ReportCommandLine command(out, err, &askPasswordOnTerminal);
    return command.run(QGuiApplication::arguments().mid(1));
}

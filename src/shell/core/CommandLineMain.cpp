#include "CommandLineMain.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const char *tool = "orvan";

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", tool, qPrintable(message));
        std::abort();
    }
}

} // namespace

namespace CommandLineMain {

void quietToolkit(const char *toolName)
{
    tool = toolName;
    qInstallMessageHandler(quiet);
}

int run(const Command &command)
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvan"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(out, err, QCoreApplication::arguments().mid(1));
}

} // namespace CommandLineMain

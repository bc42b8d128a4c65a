#include "ExternalPrograms.h"

#include "ChildEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ExternalPrograms {
namespace {

bool startDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(ChildEnvironment::forDesktop());
    return process.startDetached();
}

const QStringList DefaultCalculators = {QStringLiteral("gnome-calculator"),
                                        QStringLiteral("kcalc"),
                                        QStringLiteral("galculator"),
                                        QStringLiteral("mate-calc"),
                                        QStringLiteral("qalculate-gtk"),
                                        QStringLiteral("xcalc")};

QStringList &calculators()
{
    static QStringList programs = DefaultCalculators;
    return programs;
}

// The kernel keeps only the first 15 characters of a process's name.
QString processName(const QString &program)
{
    return QFileInfo(program).fileName().left(15);
}

void raiseWindowsOf(qint64 pid)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return; // the calculator runs all the same; the cashier finds it on the task bar
    startDetached(xdotool,
                  {QStringLiteral("search"),
                   QStringLiteral("--onlyvisible"),
                   QStringLiteral("--pid"),
                   QString::number(pid),
                   QStringLiteral("windowactivate")});
}

} // namespace

bool startFirstAvailable(const QStringList &programs)
{
    for (const QString &program : programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return startDetached(path, {});
    }
    return false;
}

qint64 runningProcess(const QString &program)
{
    const QString wanted = processName(program);
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(comm.readAll()).trimmed() == wanted)
            return pid;
    }
    return 0;
}

bool showCalculator()
{
    for (const QString &program : std::as_const(calculators())) {
        if (const qint64 pid = runningProcess(program)) {
            raiseWindowsOf(pid);
            return true;
        }
    }
    return startFirstAvailable(calculators());
}

bool startSystemInformation()
{
    return startFirstAvailable({QStringLiteral("hardinfo"),
                                QStringLiteral("gnome-system-monitor"),
                                QStringLiteral("ksystemlog")});
}

QStringList calculatorPrograms()
{
    return calculators();
}

void setCalculatorPrograms(const QStringList &programs)
{
    calculators() = programs.isEmpty() ? DefaultCalculators : programs;
}

} // namespace ExternalPrograms

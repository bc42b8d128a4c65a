#pragma once

#include <QStringList>

// Desktop programs the counter brings up: the calculator (F10) and the system information tool.
namespace ExternalPrograms {

// The first of the programs found on PATH is started; false when none is found or starts.
bool startFirstAvailable(const QStringList &programs);

// F10: a calculator already running comes to the front (through xdotool, where the desktop
// lets one program raise another's window); one is started only when none runs. False when
// none runs and none can be started.
bool showCalculator();
bool startSystemInformation();

// The calculators looked for, in order of preference; tests put a program of their own here.
QStringList calculatorPrograms();
void setCalculatorPrograms(const QStringList &programs);

// The process id of a running program of that name (as the kernel names the process); 0 when
// none runs.
qint64 runningProcess(const QString &program);

} // namespace ExternalPrograms

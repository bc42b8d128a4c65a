#pragma once

#include <QStringList>

// Desktop programs the counter brings up: the calculator (F10) and the system information tool.
namespace ExternalPrograms {

// The first of the programs found on PATH is started; false when none is found or starts.
bool startFirstAvailable(const QStringList &programs);

bool startCalculator();
bool startSystemInformation();

} // namespace ExternalPrograms

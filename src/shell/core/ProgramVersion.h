#pragma once

#include <QString>

// The version of this build ("1.0.0"), as the build system numbers it.
QString ProgramVersion();

#pragma once

#include "SettingKey.h"

#include <QString>

// One key of orvan.ini (where ProgramPaths keeps it), read or written at the moment of use:
// nothing is cached, so a value saved by one screen is in force for the next operation.
QString ReadIniValue(const QString &section, const QString &key);
bool WriteIniValue(const QString &section, const QString &key, const QString &value);

QString ReadIniValue(const SettingKey &key);
bool WriteIniValue(const SettingKey &key, const QString &value);

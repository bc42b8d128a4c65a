#include "Settings.h"

#include "IniFile.h"
#include "ProgramFolder.h"

QString ReadIniValue(const QString &section, const QString &key)
{
    return IniFile(ProgramFolder::path()).read(section, key);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value)
{
    return IniFile(ProgramFolder::path()).write(section, key, value);
}

#include "Settings.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "SettingsChanges.h"

QString ReadIniValue(const QString &section, const QString &key)
{
    return IniFile(ProgramFolder::path()).read(section, key);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value)
{
    const bool written = IniFile(ProgramFolder::path()).write(section, key, value);
    if (written)
        emit SettingsChanges::instance().written(section, key);
    return written;
}

QString ReadIniValue(const SettingKey &key)
{
    return ReadIniValue(QLatin1String(key.section), QLatin1String(key.name));
}

bool WriteIniValue(const SettingKey &key, const QString &value)
{
    return WriteIniValue(QLatin1String(key.section), QLatin1String(key.name), value);
}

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
    const IniFile file(ProgramFolder::path());
    QString error;
    const bool written = file.write(section, key, value, &error);
    if (written)
        emit SettingsChanges::instance().written(section, key);
    else
        emit SettingsChanges::instance().writeFailed(section, key, file.path(), error);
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

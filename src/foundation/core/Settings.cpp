#include "Settings.h"

#include "IniFile.h"
#include "ProgramPaths.h"
#include "SettingsChanges.h"
#include "SettingsUpgrade.h"

namespace {

// The settings file in force, its old keys carried to their present names the first time it is
// read (again when tests or a move point the program at another one).
IniFile settingsFile()
{
    static QString upgraded;
    const IniFile file = IniFile::atPath(ProgramPaths::settingsFile());
    if (file.path() != upgraded) {
        upgraded = file.path();
        SettingsUpgrade::apply(file, SettingsUpgrade::renames());
    }
    return file;
}

} // namespace

QString ReadIniValue(const QString &section, const QString &key)
{
    return settingsFile().read(section, key);
}

bool WriteIniValue(const QString &section, const QString &key, const QString &value)
{
    // Installed, the first setting written makes the user's settings folder.
    ProgramPaths::settingsFolder();
    const IniFile file = settingsFile();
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

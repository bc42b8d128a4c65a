#pragma once

#include "SettingKey.h"

#include <QList>

class IniFile;

// A key the program once kept under another section or name.
struct SettingRename
{
    SettingKey from;
    SettingKey to;
};

// Old keys of orvan.ini carried to their present names, in one place, when a settings file is
// first read: the rest of the program knows only the present names.
namespace SettingsUpgrade {

// Every key renamed so far, oldest first. None yet: when a key is renamed, its old name goes
// here, not into the code that reads it.
const QList<SettingRename> &renames();

// Gives each new key that is not set the value of its old key. The old key stays, so that an
// older version of the program sharing the file still finds its value. A file that cannot be
// written is left as it is.
void apply(const IniFile &file, const QList<SettingRename> &renames);

} // namespace SettingsUpgrade

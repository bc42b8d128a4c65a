#include "SettingsUpgrade.h"

#include "IniFile.h"

namespace SettingsUpgrade {

const QList<SettingRename> &renames()
{
    static const QList<SettingRename> all;
    return all;
}

void apply(const IniFile &file, const QList<SettingRename> &renames)
{
    for (const SettingRename &rename : renames) {
        const QString section = QLatin1String(rename.to.section);
        const QString key = QLatin1String(rename.to.name);
        if (!file.read(section, key).isEmpty())
            continue;
        const QString value = file.read(QLatin1String(rename.from.section),
                                        QLatin1String(rename.from.name));
        if (!value.isEmpty())
            file.write(section, key, value);
    }
}

} // namespace SettingsUpgrade

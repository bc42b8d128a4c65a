#pragma once

#include <QObject>

// Announces every key this program writes to orvan.ini, so that a value kept in memory for
// speed (the billing switches the order panel reads at every keystroke) is read again as soon
// as a screen saves a new one; and every write that failed, so that the screens can say so (a
// setting that silently does not stick is worse than one that cannot be saved).
class SettingsChanges : public QObject
{
    Q_OBJECT
public:
    static SettingsChanges &instance();

signals:
    void written(const QString &section, const QString &key);
    // file: the settings file; reason: what the system said.
    void writeFailed(const QString &section,
                     const QString &key,
                     const QString &file,
                     const QString &reason);

private:
    friend bool WriteIniValue(const QString &section, const QString &key, const QString &value);
    SettingsChanges() = default;
};

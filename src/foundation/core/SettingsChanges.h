#pragma once

#include <QObject>

// Announces every key this program writes to orvan.ini, so that a value kept in memory for
// speed (the billing switches the order panel reads at every keystroke) is read again as soon
// as a screen saves a new one.
class SettingsChanges : public QObject
{
    Q_OBJECT
public:
    static SettingsChanges &instance();

signals:
    void written(const QString &section, const QString &key);

private:
    friend bool WriteIniValue(const QString &section, const QString &key, const QString &value);
    SettingsChanges() = default;
};

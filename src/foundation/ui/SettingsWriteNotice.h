#pragma once

#include <QObject>

// Tells the user, once, that orvan.ini cannot be written, naming the file: otherwise a saved
// logon, a chosen skin or a billing switch would quietly not stick. Said again only after a write
// has worked in between. The message waits for the command that wrote to end.
class SettingsWriteNotice : public QObject
{
    Q_OBJECT
public:
    // Called once at start; later calls do nothing.
    static void install();

    static QString text(const QString &section,
                        const QString &key,
                        const QString &file,
                        const QString &reason);

private:
    SettingsWriteNotice();
    void failed(const QString &section,
                const QString &key,
                const QString &file,
                const QString &reason);

    bool m_told = false;
};

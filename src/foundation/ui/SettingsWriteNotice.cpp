/*
 * Warns once when the settings file cannot be written, through one object that install() creates
 * and that listens to SettingsChanges. A failed write shows the message and sets m_told. A
 * successful write clears m_told, so the next failure is told again. Failures arrive through a
 * queued connection, so the dialog opens after the event that wrote has been handled.
 */
#include "SettingsWriteNotice.h"

#include "Dialogs.h"
#include "SettingsChanges.h"

#include <QDir>

void SettingsWriteNotice::install()
{
    // A function-local static: built on the first call only, and kept until the program ends.
    static SettingsWriteNotice notice;
}

SettingsWriteNotice::SettingsWriteNotice()
{
    SettingsChanges &changes = SettingsChanges::instance();
    connect(&changes, &SettingsChanges::written, this, [this] { m_told = false; });
    connect(&changes,
            &SettingsChanges::writeFailed,
            this,
            &SettingsWriteNotice::failed,
            Qt::QueuedConnection);
}

QString SettingsWriteNotice::text(const QString &section,
                                  const QString &key,
                                  const QString &file,
                                  const QString &reason)
{
    // For example, a reason of "Access denied" adds " (Access denied)"; an empty reason adds
    // nothing.
    const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    return QStringLiteral("Settings cannot be saved: the settings file %1 cannot be written%2.\n"
                          "%3/%4 and every setting changed from now on will not be kept. The "
                          "file and its folder must be writable for this user.")
        .arg(QDir::toNativeSeparators(file), why, section, key);
}

void SettingsWriteNotice::failed(const QString &section,
                                 const QString &key,
                                 const QString &file,
                                 const QString &reason)
{
    // Further failures stay silent until a written signal clears the flag.
    if (m_told)
        return;
    m_told = true;
    Dialogs::message(text(section, key, file, reason), QString(), Dialogs::Icon::Warning);
}

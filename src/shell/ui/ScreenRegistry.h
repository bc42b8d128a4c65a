#pragma once

#include "ScreenSource.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// The screens of the program by form name (frmTrans, frmBill, ...). app/ fills it at start; the
// main window opens screens through it, and a screen that opens another asks it by name instead
// of including the other screen's header. It is the program's ScreenSource from the moment it
// exists, so that the report window, on the printing floor below, opens as every screen does.
class ScreenRegistry : public ScreenSource
{
public:
    struct Entry
    {
        std::function<QWidget *()> create;
        bool applyRights = false; // data screens: ApplyFormRights before the screen is shown
        bool applyColours = true; // ApplyColours before the screen is shown
    };
    using Opener = std::function<QWidget *(const QString &formName)>;

    static ScreenRegistry &instance();

    void add(const QString &formName, Entry entry);
    bool contains(const QString &formName) const;
    const Entry *entry(const QString &formName) const;

    // The main window installs how screens are opened (one instance each, brought to the front
    // when open already). Returns the screen, or nullptr when it cannot be opened.
    void setOpener(Opener opener);
    QWidget *open(const QString &formName) const override;
    // A new screen from its entry's factory, outside the main window; nullptr without an entry.
    QWidget *create(const QString &formName) const override;

private:
    ScreenRegistry();

    QHash<QString, Entry> m_entries;
    Opener m_opener;
};

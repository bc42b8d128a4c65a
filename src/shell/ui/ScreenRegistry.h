#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// The screens of the program by form name (frmTrans, frmBill, ...). app/ fills it at start; the
// main window opens screens through it, and a screen that opens another asks it by name instead
// of including the other screen's header.
class ScreenRegistry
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
    QWidget *open(const QString &formName) const;

private:
    QHash<QString, Entry> m_entries;
    Opener m_opener;
};

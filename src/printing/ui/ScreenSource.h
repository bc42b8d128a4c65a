#pragma once

#include <QString>

class QWidget;

// Where the program's screens come from, as the page engine sees it. The shell keeps the screens
// by form name and the main window they open in, and it sits above this floor: it implements this
// and installs it, so that the report window takes its place among the screens (frmPrint, with
// whatever the program attaches to it) without the engine knowing the shell.
class ScreenSource
{
public:
    virtual ~ScreenSource() = default;

    // The screen opened in the main window, or brought to the front when it is open already;
    // nullptr without a main window or when it cannot be opened.
    virtual QWidget *open(const QString &formName) const = 0;
    // A new screen made as the program makes it; nullptr when it has none by that name.
    virtual QWidget *create(const QString &formName) const = 0;

    // The one source of the program, nullptr until the shell installs it; without one (a test or
    // a tool without the shell's screens) the engine makes its windows itself.
    static void install(const ScreenSource *source);
    static const ScreenSource *installed();
};

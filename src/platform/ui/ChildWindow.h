#pragma once

#include <QSize>

class QMdiSubWindow;
class QWidget;

// Where a screen sits: in a child window of the main window, inside the window's scroll area
// (ScreenScrollArea) or straight in it, or in a window of its own outside the main window.
namespace ChildWindow {

// The child window that holds the screen; nullptr when it has none.
QMdiSubWindow *of(const QWidget *screen);

// The screen a child window holds.
QWidget *screenIn(const QMdiSubWindow *frame);

// The room the screen is shown in: its window's inside, which a scroll area may make smaller
// than the screen itself.
QSize visibleSize(const QWidget *screen);

} // namespace ChildWindow

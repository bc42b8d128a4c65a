#include "ChildWindow.h"

#include "ScreenScrollArea.h"

#include <QMdiSubWindow>

namespace ChildWindow {

QMdiSubWindow *of(const QWidget *screen)
{
    for (QWidget *w = screen ? screen->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

QWidget *screenIn(const QMdiSubWindow *frame)
{
    QWidget *held = frame ? frame->widget() : nullptr;
    if (auto *scroll = qobject_cast<ScreenScrollArea *>(held))
        return scroll->screen();
    return held;
}

QSize visibleSize(const QWidget *screen)
{
    const QMdiSubWindow *frame = of(screen);
    if (auto *scroll = frame ? qobject_cast<ScreenScrollArea *>(frame->widget()) : nullptr)
        return scroll->viewport()->size();
    return screen->size();
}

} // namespace ChildWindow

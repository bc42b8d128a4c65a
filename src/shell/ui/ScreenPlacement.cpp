#include "ScreenPlacement.h"

#include "ChildWindow.h"

#include <QMdiSubWindow>

void placeAtTopCentre(QWidget *screen)
{
    QMdiSubWindow *frame = ChildWindow::of(screen);
    if (!frame || !frame->parentWidget())
        return;
    frame->adjustSize();
    const int areaWidth = frame->parentWidget()->width();
    frame->move(qMax(0, (areaWidth - frame->width()) / 2), 0);
}

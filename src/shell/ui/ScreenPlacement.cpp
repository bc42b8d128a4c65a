#include "ScreenPlacement.h"

#include <QMdiSubWindow>

void placeAtTopCentre(QWidget *screen)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    if (!frame || !frame->parentWidget())
        return;
    frame->adjustSize();
    const int areaWidth = frame->parentWidget()->width();
    frame->move(qMax(0, (areaWidth - frame->width()) / 2), 0);
}

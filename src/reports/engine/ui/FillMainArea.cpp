#include "FillMainArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void fillMainArea(QWidget *screen)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    if (!frame || !frame->mdiArea()) {
        screen->showMaximized();
        screen->raise();
        screen->activateWindow();
        return;
    }
    QMdiArea *area = frame->mdiArea();
    if (!frame->isMaximized()) {
        frame->showNormal();
        frame->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
    }
    area->setActiveSubWindow(frame);
    frame->raise();
}

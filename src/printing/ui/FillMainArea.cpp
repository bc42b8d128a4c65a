#include "FillMainArea.h"

#include "ChildWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void fillMainArea(QWidget *screen)
{
    QMdiSubWindow *frame = ChildWindow::of(screen);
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

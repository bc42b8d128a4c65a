#include "ScreenOpener.h"

#include "ChildWindow.h"
#include "Colours.h"
#include "FormRights.h"
#include "ScreenRegistry.h"
#include "ScreenScrollArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

ScreenOpener::ScreenOpener(QMdiArea *area)
    : QObject(area)
    , m_area(area)
{}

QWidget *ScreenOpener::open(const QString &formName)
{
    QPointer<QMdiSubWindow> frame = m_frames.value(formName);
    if (frame && ChildWindow::screenIn(frame))
        return bringToFront(frame);

    const ScreenRegistry::Entry *entry = ScreenRegistry::instance().entry(formName);
    if (!entry || !entry->create)
        return nullptr;
    QWidget *screen = entry->create();
    if (!screen)
        return nullptr;
    if (screen->objectName().isEmpty())
        screen->setObjectName(formName);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (entry->applyRights)
        ApplyFormRights(screen);
    if (entry->applyColours)
        ApplyColours(screen);

    frame = m_area->addSubWindow(new ScreenScrollArea(screen));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself leaves its frame empty: the frame goes with it.
    connect(screen, &QObject::destroyed, frame, [frame] {
        if (frame)
            frame->deleteLater();
    });
    m_frames.insert(formName, frame);
    frame->show();
    return bringToFront(frame);
}

QWidget *ScreenOpener::bringToFront(QMdiSubWindow *frame)
{
    if (frame->isMinimized())
        frame->showNormal();
    m_area->setActiveSubWindow(frame);
    frame->raise();
    return ChildWindow::screenIn(frame);
}

void ScreenOpener::closeAll()
{
    for (QMdiSubWindow *frame : m_area->subWindowList()) {
        frame->close();
        delete frame;
    }
    m_frames.clear();
}

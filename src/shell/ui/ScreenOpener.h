#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Opens screens from the registry as child windows of the main window: one instance per form
// name, brought to the front when chosen again, dressed (rights, colours) before it shows, and
// placed in a scroll area of its window (ScreenScrollArea).
class ScreenOpener : public QObject
{
    Q_OBJECT
public:
    explicit ScreenOpener(QMdiArea *area);

    // The screen, or nullptr when the form is not registered or cannot be made.
    QWidget *open(const QString &formName);

    // Closes every child window (each runs its own unload); one that refuses goes anyway.
    void closeAll();

private:
    QWidget *bringToFront(QMdiSubWindow *frame);

    QMdiArea *m_area;
    QHash<QString, QPointer<QMdiSubWindow>> m_frames;
};

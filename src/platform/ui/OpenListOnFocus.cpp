#include "OpenListOnFocus.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTimer>

OpenListOnFocus::OpenListOnFocus(QComboBox *box)
    : QObject(box)
    , m_box(box)
{
    box->installEventFilter(this);
}

bool OpenListOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn) {
        // The list closing gives the focus back, a click opens the list itself, and a window
        // coming to the front is no step of the user's into the list.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason
            && reason != Qt::ActiveWindowFocusReason) {
            QTimer::singleShot(0, m_box, [box = m_box] {
                if (box->hasFocus() && box->isEnabled() && box->count() > 0)
                    box->showPopup();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

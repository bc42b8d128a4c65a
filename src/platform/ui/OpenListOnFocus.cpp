#include "OpenListOnFocus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

OpenListOnFocus::OpenListOnFocus(QComboBox *box)
    : QObject(box)
    , m_box(box)
    , m_list(box->view())
{
    box->installEventFilter(this);
    m_list->installEventFilter(this);
}

// The open list holds the keyboard and knows no Tab: without this the focus would stay in the
// list until Escape. Tab takes the highlighted entry, as Enter does, and goes on.
bool OpenListOnFocus::leaveListByTab(QKeyEvent *key)
{
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QModelIndex highlighted = m_list->currentIndex();
    if (highlighted.isValid())
        m_box->setCurrentIndex(highlighted.row());
    m_box->hidePopup();
    QKeyEvent onward(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(m_box, &onward);
    return true;
}

bool OpenListOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && leaveListByTab(static_cast<QKeyEvent *>(event)))
        return true;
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

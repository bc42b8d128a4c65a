#include "EnterAsTab.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

namespace {
const char *exemptProperty = "orvanEnterKeyExempt";

bool isExempt(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(exemptProperty).toBool())
            return true;
    }
    return false;
}
} // namespace

EnterAsTab::EnterAsTab(QWidget *screen)
    : QObject(screen)
    , m_screen(screen)
{
    qApp->installEventFilter(this);
}

void EnterAsTab::setEnterKeyExempt(QWidget *control, bool exempt)
{
    control->setProperty(exemptProperty, exempt);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_screen->window() || !m_screen->isAncestorOf(widget))
        return false;
    // Only the control with the focus: an Enter it left unused (a grid's) travels on to its
    // parents, and must not turn into a Tab there.
    if (widget != QApplication::focusWidget() || isExempt(widget))
        return false;
    // A focused button is pressed, as everyone expects of Enter on a button; a check box or an
    // option button is passed like any box, its tick left as it is.
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (button && !qobject_cast<QCheckBox *>(widget) && !qobject_cast<QRadioButton *>(widget)) {
        button->click();
        return true;
    }
    // A Tab of our own, so that each control moves the focus the way Tab does on it; a date or
    // number box would take it to its next section, so its parent moves the focus on instead.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QWidget *receiver = widget;
    if (qobject_cast<QAbstractSpinBox *>(widget) && widget->parentWidget())
        receiver = widget->parentWidget();
    QCoreApplication::sendEvent(receiver, &tab);
    return true;
}

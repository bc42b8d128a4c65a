#include "ScreenKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// The key press still to come for a key a screen claimed. One for all screens: the claiming
// screen may have closed, and the press gone to another, by the time it comes.
std::optional<QKeyCombination> claimedPress;

} // namespace

ScreenKeys::ScreenKeys(QWidget *screen, Handler handler)
    : QObject(screen)
    , m_screen(screen)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

ScreenKeys::~ScreenKeys()
{
    qApp->removeEventFilter(this);
}

bool ScreenKeys::isForScreen(QWidget *widget, int key) const
{
    if (!widget || (widget != m_screen && !m_screen->isAncestorOf(widget)))
        return false;
    // A key that the focused control left unused travels up to its parents; the screen has
    // had it already, when the control received it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != widget && widget->isAncestorOf(focus))
        return false;
    for (QWidget *w = widget; w && w != m_screen; w = w->parentWidget()) {
        if (w->property(KeepsItsKeys).toBool()
            && !w->property(PassesKeys).value<QList<int>>().contains(key))
            return false;
    }
    return true;
}

bool ScreenKeys::claimShortcut(QKeyEvent *event, QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress,
                    event->key(),
                    event->modifiers(),
                    event->text(),
                    event->isAutoRepeat(),
                    event->count());
    if (!m_handler(&press, target))
        return false;
    event->accept();
    claimedPress = event->keyCombination();
    // The press comes at once, in the same delivery; a claim never outlives it.
    QTimer::singleShot(0, qApp, [] { claimedPress.reset(); });
    return true;
}

bool ScreenKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && claimedPress) {
        const bool claimed = *claimedPress == key->keyCombination();
        claimedPress.reset();
        if (claimed)
            return true;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!isForScreen(widget, key->key()))
        return false;
    if (event->type() == QEvent::ShortcutOverride)
        return claimShortcut(key, widget);
    return m_handler(key, widget);
}

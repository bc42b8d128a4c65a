#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Gives a screen every key pressed on its controls first: before the controls themselves, and
// before the main window's menu shortcuts, so that a key the screen acts on (Ctrl+B on
// Transaction Entries) is not taken by a menu item with the same key. A control that sets the
// property KeepsItsKeys (the order-line grid, with its editors inside it) keeps its keys: the
// screen does not see them, but for the keys the control's property PassesKeys lists (a list of
// Qt::Key values: a screen's command that must work from inside the grid too).
//
// Qt asks whether a key is a shortcut before it delivers the key; the screen acts on it at that
// question, claims it, and the key press that follows is dropped.
class ScreenKeys : public QObject
{
    Q_OBJECT
public:
    // The handler acts on a key and says whether it did; target is the control it was meant for.
    using Handler = std::function<bool(QKeyEvent *event, QWidget *target)>;
    static constexpr const char *KeepsItsKeys = "orvanKeepsItsKeys";
    static constexpr const char *PassesKeys = "orvanPassesKeys";

    ScreenKeys(QWidget *screen, Handler handler);
    ~ScreenKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isForScreen(QWidget *widget, int key) const;
    bool claimShortcut(QKeyEvent *event, QWidget *target);

    QWidget *m_screen;
    Handler m_handler;
};

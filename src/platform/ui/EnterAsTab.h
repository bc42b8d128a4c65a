#pragma once

#include <QObject>

class QWidget;

// The screen-wide Enter rule: Enter (and the keypad's Enter) moves the focus to the next control
// like Tab, and the key itself goes no further; on a focused button it presses the button. Installed on a screen, it sees every key of the
// screen's controls first. Controls that need Enter for themselves (grids, their editors) opt out
// with setEnterKeyExempt().
class EnterAsTab : public QObject
{
    Q_OBJECT
public:
    explicit EnterAsTab(QWidget *screen);

    static void setEnterKeyExempt(QWidget *control, bool exempt = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_screen;
};

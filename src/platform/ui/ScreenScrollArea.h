#pragma once

#include <QScrollArea>

// The scroll area a screen sits in inside its child window: a window made smaller than the
// screen (tiled, or on a 1024x768 desktop) shows scroll bars, and its controls keep their size
// instead of being laid over each other. Towards the child window it stands for the screen: it
// carries the screen's title, asks for the screen's size, and closing it closes the screen, so
// that the screen's own unload runs whichever way the window is closed.
class ScreenScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScreenScrollArea(QWidget *screen);

    QWidget *screen() const { return widget(); }
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#include "ScreenScrollArea.h"

#include <QCloseEvent>
#include <QLayout>

ScreenScrollArea::ScreenScrollArea(QWidget *screen)
{
    setObjectName(QStringLiteral("scrScreen"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the keyboard belongs to the screen's controls
    setWidgetResizable(true);
    // A form of boxes with nothing to grow (System Parameters, the About box) keeps its own
    // height at the top of a taller window, rather than spreading its boxes over it.
    if (const QLayout *layout = screen->layout();
        layout && !(layout->expandingDirections() & Qt::Vertical)) {
        QSizePolicy policy = screen->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Maximum);
        screen->setSizePolicy(policy);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    setWidget(screen);
    setWindowTitle(screen->windowTitle());
    screen->installEventFilter(this);
}

QSize ScreenScrollArea::sizeHint() const
{
    // The screen at its own size: a scroll area would otherwise ask for a fixed small one.
    const QWidget *shown = screen();
    if (!shown)
        return QScrollArea::sizeHint();
    return shown->sizeHint().expandedTo(shown->minimumSizeHint()).expandedTo(shown->minimumSize());
}

void ScreenScrollArea::closeEvent(QCloseEvent *event)
{
    // A screen that refuses to close (a question answered No) keeps its window.
    if (screen() && !screen()->close()) {
        event->ignore();
        return;
    }
    QScrollArea::closeEvent(event);
}

bool ScreenScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == screen() && event->type() == QEvent::WindowTitleChange)
        setWindowTitle(screen()->windowTitle());
    return QScrollArea::eventFilter(watched, event);
}

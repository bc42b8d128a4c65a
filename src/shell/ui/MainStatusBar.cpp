#include "MainStatusBar.h"

#include "Clock.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
// The X11 state bits of Caps Lock and Num Lock, carried in every key event's native modifiers.
constexpr quint32 x11LockMask = 0x02;
constexpr quint32 x11NumLockMask = 0x10;
} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_caps(addPanel("panelCaps", QStringLiteral("CAPS")))
    , m_num(addPanel("panelNum", QStringLiteral("NUM")))
    , m_date(addPanel("panelDate", QString()))
    , m_company(addPanel("panelCompany", QString()))
    , m_user(addPanel("panelUser", QString()))
{
    m_caps->setEnabled(false);
    m_num->setEnabled(false);
    // Lock states can only be read from key events, and only where X11 reports them.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installEventFilter(this);
}

QLabel *MainStatusBar::addPanel(const char *name, const QString &text)
{
    auto *panel = new QLabel(text, this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    addPermanentWidget(panel);
    return panel;
}

void MainStatusBar::showSignedIn(const QString &companyName, const QString &userId)
{
    m_date->setText(QLocale().toString(Clock::today(), QLocale::ShortFormat));
    m_company->setText(companyName);
    m_user->setText(QStringLiteral("User : ") + userId);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const quint32 state = static_cast<QKeyEvent *>(event)->nativeModifiers();
        m_caps->setEnabled(state & x11LockMask);
        m_num->setEnabled(state & x11NumLockMask);
    }
    return QStatusBar::eventFilter(watched, event);
}

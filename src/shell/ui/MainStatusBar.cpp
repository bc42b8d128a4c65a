#include "MainStatusBar.h"

#include "Clock.h"
#include "ServerWatch.h"
#include "SqlDialect.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
// The X11 state bits of Caps Lock and Num Lock, carried in every key event's native modifiers.
constexpr quint32 x11LockMask = 0x02;
constexpr quint32 x11NumLockMask = 0x10;
} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_server(new QLabel(this))
    , m_caps(addPanel("panelCaps", QStringLiteral("CAPS")))
    , m_num(addPanel("panelNum", QStringLiteral("NUM")))
    , m_date(addPanel("panelDate", QString()))
    , m_company(addPanel("panelCompany", QString()))
    , m_user(addPanel("panelUser", QString()))
{
    // Beside the passing tips, not one of them: a menu's tip must not wipe it out.
    m_server->setObjectName(QStringLiteral("panelServer"));
    m_server->hide();
    addWidget(m_server, 1);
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

void MainStatusBar::watchServer(const QSqlDatabase &db)
{
    const bool server = db.isValid() && SqlDialect::engineOf(db) == SqlDialect::Engine::PostgreSql;
    if (m_watch && server && m_watch->connectionName() == db.connectionName())
        return;
    delete m_watch;
    m_watch = nullptr;
    m_server->hide();
    if (!server)
        return;
    m_watch = new ServerWatch(db, this);
    const QString name = m_watch->server();
    connect(m_watch, &ServerWatch::away, this, [this, name] {
        showServer(QStringLiteral("The server %1 is not answering; retrying. What is on the "
                                  "screen stays: save it once the server is back.")
                       .arg(name));
    });
    connect(m_watch, &ServerWatch::stillAway, this, [this, name] {
        showServer(QStringLiteral("The server %1 is still not answering. Orvan tries again at "
                                  "your next command; if it stays away, ask whoever looks after "
                                  "the server.")
                       .arg(name));
    });
    connect(m_watch, &ServerWatch::back, this, [this, name] {
        const QString text = QStringLiteral("The server %1 answers again.").arg(name);
        showServer(text);
        QTimer::singleShot(BackShownMs, m_server, [this, text] {
            if (m_server->text() == text)
                m_server->hide();
        });
    });
}

void MainStatusBar::showServer(const QString &text)
{
    m_server->setText(text);
    m_server->show();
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

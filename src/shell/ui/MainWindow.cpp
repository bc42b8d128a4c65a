#include "MainWindow.h"

#include "AppState.h"
#include "Banner.h"
#include "ChildWindow.h"
#include "Colours.h"
#include "Command.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "LogonScreen.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "ProgramEnd.h"
#include "ProgramVersion.h"
#include "Rights.h"
#include "ScreenOpener.h"
#include "ScreenRegistry.h"
#include "Settings.h"
#include "SkinEngine.h"
#include "SkinKeys.h"
#include "TileLayout.h"
#include "UnfinishedWork.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    buildFrame();
    m_opener = new ScreenOpener(m_area);
    ScreenRegistry::instance().setOpener(
        [opener = QPointer<ScreenOpener>(m_opener)](const QString &formName) -> QWidget * {
            return opener ? opener->open(formName) : nullptr;
        });
    connect(m_menus, &MainMenus::chosen, this, &MainWindow::choose);
    connect(&SkinEngine::instance(), &SkinEngine::changed, this, &MainWindow::dress);
    load();
    // The signed-in user's menus from the start, whether or not the desktop activates the
    // window at once: no menu item is open to a user whose rights do not allow it.
    refreshForUser();
}

MainWindow::~MainWindow()
{
    ScreenRegistry::instance().setOpener({});
}

void MainWindow::buildFrame()
{
    auto *centre = new QWidget;
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_banner = new Banner;
    m_area = new QMdiArea;
    m_area->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(m_banner);
    layout->addWidget(m_area, 1);
    setCentralWidget(centre);
    m_menus = new MainMenus(menuBar());
    m_status = new MainStatusBar;
    setStatusBar(m_status);
}

void MainWindow::load()
{
    setWindowTitle(QStringLiteral("Orvan (Ver ") + ProgramVersion() + QStringLiteral(")"));
    loadSkin();
    dress();
}

void MainWindow::loadSkin()
{
    QString path = ReadIniValue(SkinKeys::SkinFile);
    // Never chosen: the program's own default skin, quietly, when it is there.
    const bool chosen = !path.isEmpty();
    if (!chosen)
        path = SkinEngine::shippedSkin(QStringLiteral("classic.skn"));
    try {
        SkinEngine::instance().load(path);
    } catch (const DbError &error) {
        if (chosen)
            Command::showFailure(error);
    }
}

void MainWindow::dress()
{
    ApplyColours(this);
    ApplyColoursAgain(m_area);
    m_banner->setColours(SkinEngine::instance().background(), SkinEngine::instance().text());
}

void MainWindow::refreshForUser()
{
    const AppState &state = AppState::instance();
    m_menus->applyRights(state.ModuleRights);
    m_status->showSignedIn(state.CompanyName, state.UserId);
    m_status->watchServer(state.DataConnection);
    m_banner->setColours(SkinEngine::instance().background(), SkinEngine::instance().text());
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshForUser();
    return QMainWindow::event(event);
}

void MainWindow::choose(const MenuEntry &entry)
{
    using Command = MenuEntry::Command;
    switch (entry.command) {
    case Command::OpenScreen:
        // A privileged item opens only for a super user; for anyone else it does nothing.
        if (entry.superUserOnly && !HasRight(AppState::instance().UserRights, QStringLiteral(" SU")))
            return;
        m_opener->open(entry.formName);
        return;
    case Command::Exit:
        // As closing the window: each screen's own unload runs (System Parameters writes what
        // it shows), after a question when a screen holds work that would be lost.
        close();
        return;
    case Command::Logout:
        logout();
        return;
    case Command::Cascade:
        cascade();
        return;
    case Command::TileHorizontal:
    case Command::TileVertical:
        tile(entry.command == Command::TileHorizontal);
        return;
    case Command::Nothing:
    case Command::Separator:
        return;
    }
}

void MainWindow::logout()
{
    auto *logon = new LogonScreen(this);
    logon->setWindowModality(Qt::ApplicationModal);
    // Screens left open would go on working on the previous company's file under the previous
    // user's rights: they close before the new logon takes over.
    connect(logon, &LogonScreen::aboutToSignIn, m_opener, &ScreenOpener::closeAll);
    connect(logon, &LogonScreen::signedIn, this, &MainWindow::refreshForUser);
    logon->show();
}

QList<QMdiSubWindow *> MainWindow::arrangedFrames() const
{
    QList<QMdiSubWindow *> frames;
    for (QMdiSubWindow *frame : m_area->subWindowList(QMdiArea::StackingOrder)) {
        if (!frame->isMinimized() && frame->isVisible())
            frames.append(frame);
    }
    return frames;
}

void MainWindow::tile(bool horizontally)
{
    const QList<QMdiSubWindow *> frames = arrangedFrames();
    const QRect area = m_area->viewport()->rect();
    const QList<QRect> places = horizontally ? TileLayout::horizontal(area, int(frames.size()))
                                             : TileLayout::vertical(area, int(frames.size()));
    for (qsizetype i = 0; i < frames.size(); ++i) {
        frames[i]->showNormal();
        frames[i]->setGeometry(places[i]);
    }
}

void MainWindow::cascade()
{
    // Qt's own cascade gives every window the size it asks for, past the area's edges.
    const QList<QMdiSubWindow *> frames = arrangedFrames();
    QList<QSize> sizes;
    for (QMdiSubWindow *frame : frames) {
        frame->showNormal();
        sizes.append(frame->sizeHint());
    }
    const int titleHeight = frames.isEmpty() ? 0 : frames.first()->widget()->y();
    const QPoint step(titleHeight, titleHeight);
    const QList<QRect> places = TileLayout::cascade(m_area->viewport()->rect(), sizes, step);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        frames[i]->setGeometry(places[i]);
        frames[i]->raise();
    }
}

bool MainWindow::mayDropUnfinishedWork()
{
    QStringList work;
    for (QMdiSubWindow *frame : m_area->subWindowList()) {
        if (auto *screen = dynamic_cast<UnfinishedWork *>(ChildWindow::screenIn(frame))) {
            if (const QString what = screen->unfinishedWork(); !what.isEmpty())
                work << what;
        }
    }
    if (work.isEmpty())
        return true;
    return Dialogs::question(QStringLiteral("Exit Orvan?\n\n%1\n\nWhat was typed there and not "
                                            "saved is lost.")
                                 .arg(work.join(u'\n')));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDropUnfinishedWork()) {
        event->ignore();
        return;
    }
    // Each open screen runs its own unload first; one that refuses keeps the program open.
    m_area->closeAllSubWindows();
    for (QMdiSubWindow *frame : m_area->subWindowList()) {
        if (frame->isVisible()) {
            event->ignore();
            return;
        }
    }
    AppState &state = AppState::instance();
    if (state.DataConnection.isValid())
        DataFile::close(state.DataConnection);
    event->accept();
    ProgramEnd::request(0);
}

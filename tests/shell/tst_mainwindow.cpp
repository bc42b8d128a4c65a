#include "ChildWindow.h"
#include "Clock.h"
#include "Dialogs.h"
#include "LogonScreen.h"
#include "MainMenus.h"
#include "MainWindow.h"
#include "ScreenRegistry.h"
#include "ShellFixture.h"
#include "ShellScreens.h"
#include "SkinEngine.h"
#include "UnfinishedWork.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Stands in for a data screen another part of the program registers: as large as Transaction
// Entries, and holding the unfinished work the test gives it.
class FakeDataScreen : public QWidget, public UnfinishedWork
{
public:
    static inline int made = 0;
    static inline int unloaded = 0;
    static inline QString work;
    FakeDataScreen()
    {
        ++made;
        (new QPushButton("Add", this))->setObjectName("cmdAdd");
        (new QPushButton("Edit", this))->setObjectName("cmdEdit");
        setMinimumSize(700, 450);
    }
    QSize sizeHint() const override { return {1180, 640}; }
    QString unfinishedWork() const override { return work; }

protected:
    void closeEvent(QCloseEvent *) override { ++unloaded; }
};

QStringList messages()
{
    QStringList texts;
    for (const Dialogs::Call &call : Dialogs::takeCalls())
        texts << call.text;
    return texts;
}

// A signed-in main window on the demo company, shown and active.
struct OpenWindow
{
    ShellFixture fixture;
    std::unique_ptr<MainWindow> window;

    explicit OpenWindow(const QString &userId = "ORVAN", const QString &password = "WIBDO")
    {
        ShellFixture::addUser("CASHIER", PasswordHash::make("pw"), " 01", "00 06 14");
        ShellFixture::addUser("ORVAN", PasswordHash::make("WIBDO"), " SU", " SU");
        if (ShellFixture::signIn(userId, password) != LogonCommand::Outcome::SignedIn)
            qFatal("cannot sign in for the test");
        window = std::make_unique<MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window not active");
        window->refreshForUser();
    }

    void choose(const QString &caption) const { window->menus()->action(caption)->trigger(); }
    // The screen in the active child window.
    QWidget *activeScreen() const
    {
        return ChildWindow::screenIn(window->workArea()->activeSubWindow());
    }
    QList<QMdiSubWindow *> frames() const
    {
        // A closed screen goes first, its frame one round later.
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->workArea()->subWindowList();
    }
    QString panel(const char *name) const
    {
        return window->findChild<QLabel *>(QLatin1String(name))->text();
    }
    bool enabled(const QString &caption) const
    {
        return window->menus()->action(caption)->isEnabled();
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void frameMenusAndStatusBar();
    void screenChosenTwiceStaysOne();
    void itemsThatOpenNothing();
    void logoutAndAnotherUser();
    void escapeAfterLogoutEndsTheProgram();
    void exitClosesEveryScreen();
    void exitAsksBeforeDroppingWork();
    void closingRunsTheUnloads();
    void missingSkinIsReportedOnce();
    void skinChangeDressesOpenScreens();
    void tiling();
    void fiveScreensAt1024By768();
    void aboutBox();
    void rightsHoldBeforeTheWindowIsActive();
    void backupOnDemand();
};

void TestMainWindow::initTestCase()
{
    ShellScreens::registerAll();
    ScreenRegistry::instance().add("frmTrans", {[] { return new FakeDataScreen; }, true, true});
}

void TestMainWindow::init()
{
    FakeDataScreen::made = 0;
    FakeDataScreen::unloaded = 0;
    FakeDataScreen::work.clear();
}

void TestMainWindow::frameMenusAndStatusBar()
{
    OpenWindow open;
    MainWindow &window = *open.window;
    QCOMPARE(window.objectName(), QStringLiteral("frmMenu"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvan (Ver 1.0.0)"));
    QStringList menus;
    for (QAction *menu : window.menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{"&File", "&House Keeping", "&Reports", "&Window"}));
    QCOMPARE(open.panel("panelCaps"), QStringLiteral("CAPS"));
    QCOMPARE(open.panel("panelNum"), QStringLiteral("NUM"));
    QCOMPARE(open.panel("panelCompany"), QStringLiteral("Demo Restaurant"));
    QCOMPARE(open.panel("panelUser"), QStringLiteral("User : ORVAN"));
    QCOMPARE(window.findChild<QLabel *>("lblTitle")->text(), QStringLiteral("Orvan"));

    const MainMenus &items = *window.menus();
    QCOMPARE(items.action("Transaction Entries")->shortcut(), QKeySequence("Ctrl+T"));
    QCOMPARE(items.action("Bill Corrections")->shortcut(), QKeySequence("Ctrl+B"));
    QCOMPARE(items.action("Receipt Entry")->shortcut(), QKeySequence("Ctrl+R"));
    QCOMPARE(items.action("E&xit")->shortcut(), QKeySequence("Ctrl+Q"));
    QCOMPARE(items.action("&Logout")->shortcut(), QKeySequence("Ctrl+L"));
    QVERIFY(items.action("Export to Ledgra")->isVisible());
    QVERIFY(items.action("Export to Tally")->isVisible());
}

void TestMainWindow::screenChosenTwiceStaysOne()
{
    OpenWindow open;
    open.choose("Transaction Entries");
    QWidget *first = open.activeScreen();
    QTest::keyClick(open.window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(open.frames().size(), 1);
    QCOMPARE(FakeDataScreen::made, 1);
    QCOMPARE(open.activeScreen(), first);
    QCOMPARE(first->objectName(), QStringLiteral("frmTrans"));

    // A screen that closes itself takes its frame along; the next choice makes a new one.
    first->close();
    QCOMPARE(open.frames().size(), 0);
    open.choose("Transaction Entries");
    QCOMPARE(open.frames().size(), 1);
    QCOMPARE(FakeDataScreen::made, 2);
}

void TestMainWindow::itemsThatOpenNothing()
{
    OpenWindow open("CASHIER", "pw");
    open.choose("Daily Sale"); // not built into this program yet
    open.choose("&Information Window");
    // Enabled by the module rights, but the user rights lack " SU".
    QVERIFY(open.enabled("&System Parameter"));
    open.choose("&System Parameter");
    QCOMPARE(open.frames().size(), 0);
    QVERIFY(messages().isEmpty());

    // Rights of the data screen follow the user: " 01" keeps Add, not Edit.
    open.choose("Transaction Entries");
    QWidget *screen = open.activeScreen();
    QVERIFY(screen->findChild<QPushButton *>("cmdAdd")->isEnabled());
    QVERIFY(!screen->findChild<QPushButton *>("cmdEdit")->isEnabled());
}

void TestMainWindow::logoutAndAnotherUser()
{
    OpenWindow open;
    open.choose("Transaction Entries");
    QVERIFY(open.enabled("Item Master"));
    const QString firstConnection = AppState::instance().DataConnection.connectionName();

    QTest::keyClick(open.window.get(), Qt::Key_L, Qt::ControlModifier);
    auto *logon = open.window->findChild<LogonScreen *>();
    QVERIFY(logon && logon->isVisible());
    QCOMPARE(open.frames().size(), 1); // the window and its screens stay behind the logon
    logon->findChild<QLineEdit *>("txtUID")->setText("CASHIER");
    logon->findChild<QLineEdit *>("txtPWD")->setText("pw");
    QTest::mouseClick(logon->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);

    QCOMPARE(open.panel("panelUser"), QStringLiteral("User : CASHIER"));
    QVERIFY(open.enabled("&Company Master"));
    QVERIFY(open.enabled("Transaction Entries"));
    QVERIFY(!open.enabled("Item Master"));
    QVERIFY(!open.enabled("Daily Sale"));
    QVERIFY(open.enabled("E&xit"));
    QVERIFY(open.enabled("&Logout"));
    QVERIFY(open.enabled("&Tile Vertical"));
    // Screens of the previous logon were unloaded before its connection went.
    QCOMPARE(FakeDataScreen::unloaded, 1);
    QCOMPARE(open.frames().size(), 0);
    QVERIFY(!QSqlDatabase::contains(firstConnection));
    QVERIFY(!open.fixture.endedWith);
}

void TestMainWindow::escapeAfterLogoutEndsTheProgram()
{
    OpenWindow open;
    open.choose("&Logout");
    auto *logon = open.window->findChild<LogonScreen *>();
    QVERIFY(logon);
    QTest::keyClick(logon->findChild<QLineEdit *>("txtUID"), Qt::Key_Escape);
    QCOMPARE(open.fixture.endedWith, std::optional<int>(0));
    QCOMPARE(AppState::instance().UserId, QStringLiteral("ORVAN"));
}

void TestMainWindow::exitClosesEveryScreen()
{
    OpenWindow open;
    open.choose("Transaction Entries");
    open.choose("&System Parameter");
    QWidget *parameters = open.activeScreen();
    QCOMPARE(parameters->objectName(), QStringLiteral("frmSyspara"));
    parameters->findChild<QLineEdit *>("Text1")->setText("18");
    QTest::keyClick(open.window.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(open.fixture.endedWith, std::optional<int>(0));
    // Each screen's unload ran: System Parameters wrote what it showed, unasked.
    QCOMPARE(ReadIniValue("Database", "STax"), QStringLiteral("18"));
    QCOMPARE(FakeDataScreen::unloaded, 1);
    QVERIFY(Dialogs::takeCalls().isEmpty());
}

void TestMainWindow::exitAsksBeforeDroppingWork()
{
    OpenWindow open;
    open.choose("Transaction Entries");
    FakeDataScreen::work = "Transaction Entries: the order of table 5 is open.";
    Dialogs::queueAnswer(false);
    QTest::keyClick(open.window.get(), Qt::Key_Q, Qt::ControlModifier);
    const QList<Dialogs::Call> asked = Dialogs::takeCalls();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, Dialogs::Kind::Question);
    QVERIFY2(asked.first().text.startsWith("Exit Orvan?\n\nTransaction Entries: the order of "
                                           "table 5 is open.\n"),
             qPrintable(asked.first().text));
    // No: nothing closes, nothing ends.
    QVERIFY(!open.fixture.endedWith);
    QCOMPARE(FakeDataScreen::unloaded, 0);
    QCOMPARE(open.frames().size(), 1);
    // The window's close box asks the same; Yes goes.
    Dialogs::queueAnswer(true);
    QVERIFY(open.window->close());
    QCOMPARE(FakeDataScreen::unloaded, 1);
    QCOMPARE(open.fixture.endedWith, std::optional<int>(0));
}

void TestMainWindow::closingRunsTheUnloads()
{
    OpenWindow open;
    open.choose("&System Parameter");
    open.activeScreen()->findChild<QLineEdit *>("Text1")->setText("7.5");
    QVERIFY(open.window->close());
    QCOMPARE(ReadIniValue("Database", "STax"), QStringLiteral("7.5"));
    QVERIFY(!AppState::instance().DataConnection.isValid());
    QCOMPARE(open.fixture.endedWith, std::optional<int>(0));
}

void TestMainWindow::missingSkinIsReportedOnce()
{
    ShellFixture fixture;
    // Never chosen: the shipped default, quietly (and quietly nothing where it is absent).
    {
        MainWindow window;
    }
    QVERIFY(messages().isEmpty());
    WriteIniValue("Skin", "Skin", fixture.folder.filePath("gone.skn"));
    {
        MainWindow window;
    }
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith("53  Skin file not found"), qPrintable(shown.first()));
}

void TestMainWindow::tiling()
{
    OpenWindow open;
    open.choose("Transaction Entries");
    open.choose("&About");
    const QRect area = open.window->workArea()->viewport()->rect();
    open.choose("&Tile Vertical");
    QList<QMdiSubWindow *> frames = open.frames();
    QCOMPARE(frames.size(), 2);
    for (QMdiSubWindow *frame : frames)
        QCOMPARE(frame->height(), area.height());
    QCOMPARE(frames[0]->width() + frames[1]->width(), area.width());
    open.choose("&Tile Horizontal");
    for (QMdiSubWindow *frame : frames)
        QCOMPARE(frame->width(), area.width());
    QCOMPARE(frames[0]->height() + frames[1]->height(), area.height());
    open.choose("&Casacade");
    QVERIFY(frames[0]->pos() != frames[1]->pos());
}

void TestMainWindow::skinChangeDressesOpenScreens()
{
    OpenWindow open;
    const TestFolder &folder = open.fixture.folder;
    folder.writeFile("dark.qss", "QAbstractItemView, QLineEdit { background-color: #1f2225; }");
    folder.writeFile("dark.skn", "[Skin]\nBackground=#2b2f33\nText=#e8e6e3\nStyleSheet=dark.qss\n");
    folder.writeFile("light.skn", "[Skin]\nBackground=#ece9d8\nText=#000000\n");
    SkinEngine::instance().load(folder.filePath("dark.skn"));
    open.choose("&System Parameter");
    open.choose("&Backup Data File");
    QWidget *parameters = ChildWindow::screenIn(open.frames().first());
    auto *tax = parameters->findChild<QLineEdit *>("Text1");
    auto *backups = open.activeScreen()->findChild<QListWidget *>("lstBackups");
    const auto shownColour = [](QWidget *control) {
        return control->grab().toImage().pixelColor(control->width() - 3, control->height() - 3);
    };
    QCOMPARE(shownColour(backups), QColor("#1f2225"));

    // Open screens change whole, also where the first skin's style sheet painted them.
    SkinEngine::instance().load(folder.filePath("light.skn"));
    QApplication::processEvents();
    QCOMPARE(tax->palette().color(QPalette::Base), QColor("#ece9d8"));
    QCOMPARE(tax->palette().color(QPalette::Text), QColor("#000000"));
    QCOMPARE(parameters->styleSheet(), QString());
    QCOMPARE(shownColour(tax), QColor("#ece9d8"));
    QCOMPARE(shownColour(backups), QColor("#ece9d8"));
    SkinEngine::instance().reset();
}

void TestMainWindow::fiveScreensAt1024By768()
{
    OpenWindow open;
    open.window->showNormal();
    open.window->resize(1024, 768);
    for (const char *caption : {"Transaction Entries",
                                "&System Parameter",
                                "&Change Colour",
                                "&About",
                                "&Backup Data File"})
        open.choose(caption);
    QCOMPARE(open.frames().size(), 5);
    const QRect area = open.window->workArea()->viewport()->rect();
    // Cascaded, every window stays whole inside the work area.
    open.choose("&Casacade");
    for (QMdiSubWindow *frame : open.frames())
        QVERIFY2(area.contains(frame->geometry()), qPrintable(frame->windowTitle()));
    QCOMPARE(open.activeScreen()->objectName(), QStringLiteral("frmBackup"));
    // Tiled, a window smaller than its screen scrolls: the screen keeps the room it needs.
    const QList<QMdiSubWindow *> frames = open.frames(); // in the order opened
    for (const char *how : {"&Tile Horizontal", "&Tile Vertical"}) {
        open.choose(how);
        for (QMdiSubWindow *frame : frames) {
            QWidget *screen = ChildWindow::screenIn(frame);
            QVERIFY(screen->width() >= screen->minimumSizeHint().width());
            QVERIFY(screen->height() >= screen->minimumSizeHint().height());
            QVERIFY(area.contains(frame->geometry()));
        }
        auto *scroll = qobject_cast<QScrollArea *>(frames.first()->widget());
        QVERIFY(scroll);
        QCOMPARE(scroll->widget()->objectName(), QStringLiteral("frmTrans"));
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible()
                    || scroll->verticalScrollBar()->isVisible());
    }
}

void TestMainWindow::aboutBox()
{
    OpenWindow open;
    open.choose("&About");
    QWidget *about = open.activeScreen();
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(about->windowTitle(), QStringLiteral("About Orvan"));
    QCOMPARE(about->findChild<QLabel *>("lblVersion")->text(), QStringLiteral("Version 1.0.0"));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent"); // no system information program anywhere
    QTest::mouseClick(about->findChild<QPushButton *>("cmdSysInfo"), Qt::LeftButton);
    qputenv("PATH", path);
    QCOMPARE(messages(), QStringList{"System Information Is Unavailable At This Time"});

    QTest::keyClick(about, Qt::Key_Escape);
    QCOMPARE(open.frames().size(), 0);
}

void TestMainWindow::rightsHoldBeforeTheWindowIsActive()
{
    ShellFixture fixture;
    ShellFixture::addUser("CASHIER", PasswordHash::make("pw"), " 01", "00 06 14");
    QCOMPARE(ShellFixture::signIn("CASHIER", "pw"), LogonCommand::Outcome::SignedIn);
    // A desktop may show the window without activating it: the rights hold all the same.
    MainWindow window;
    QVERIFY(window.menus()->action("Transaction Entries")->isEnabled());
    QVERIFY(!window.menus()->action("Item Master")->isEnabled());
    QCOMPARE(window.findChild<QLabel *>("panelUser")->text(), QStringLiteral("User : CASHIER"));
}

// House Keeping, "&Backup Data File": the day's copy from the logon is listed, Enter on
// "&Back Up Now" makes another, and any user may make one.
void TestMainWindow::backupOnDemand()
{
    OpenWindow open("CASHIER", "pw");
    QVERIFY(open.enabled("&Backup Data File"));
    open.choose("&Backup Data File");
    QCOMPARE(open.frames().size(), 1);
    QWidget *screen = ChildWindow::screenIn(open.frames().first());
    QCOMPARE(screen->objectName(), QStringLiteral("frmBackup"));
    auto *copies = screen->findChild<QListWidget *>("lstBackups");
    QCOMPARE(copies->count(), 1);
    Clock::setFixed(Clock::now().addSecs(60));
    auto *backUp = screen->findChild<QPushButton *>("cmdBackup");
    backUp->setFocus();
    QTest::keyClick(backUp, Qt::Key_Return);
    Clock::clearFixed();
    QCOMPARE(copies->count(), 2);
    QVERIFY(screen->findChild<QLabel *>("lblStatus")->text().startsWith("Backup made: "));
    QVERIFY(messages().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

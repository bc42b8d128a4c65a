#include "ChildWindow.h"
#include "Dialogs.h"
#include "FailureAdvice.h"
#include "MainMenus.h"
#include "MainStatusBar.h"
#include "MainWindow.h"
#include "MasterScreens.h"
#include "ScreenDriver.h"
#include "ScreenRegistry.h"
#include "ServerDatabase.h"
#include "ShellFixture.h"
#include "TestBackend.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// The demo company moved to a database of its own on the test run's server; the logon makes
// its default user.
struct ServerCompany
{
    ShellFixture fixture;

    ServerCompany()
    {
        const QString uri = TestBackend::newDatabase();
        CompanyOpening::createDataFile(uri, false);
        CompanyDirectory directory(ReadIniValue("SYSTEM", "SYSPATH"));
        directory.setDataFile(directory.findByName("Demo Restaurant")->rowId, uri);
    }
};

} // namespace

// A counter on a server goes on after the server comes back: the cashier's typing stays on the
// screen, the status bar says what is going on, and the logon waits for a server that is away.
// Only a server has a connection to lose: these run on the test run's server and stop it.
class TestReconnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedWorkWaitsForTheServer();
    void logonOffersRetry();

private:
    bool m_stopped = false;
};

void TestReconnect::initTestCase()
{
    ScreenRegistry::instance()
        .add("frmItemGroup", {[] { return MasterScreens::create("frmItemGroup"); }, true, true});
}

void TestReconnect::init()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server: the test command starts one.");
    Dialogs::takeCalls();
}

void TestReconnect::cleanup()
{
    if (m_stopped)
        QVERIFY(TestBackend::startServer());
    m_stopped = false;
    ServerDatabase::setPasswordLookup({});
}

// Update meets the lost connection: the failure says nothing was stored, the boxes keep what was
// typed, the status bar says the server is away and then that it answers again, and the same
// Update then stores the group once.
void TestReconnect::typedWorkWaitsForTheServer()
{
    ServerCompany company;
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.menus()->action("Itm Group Master")->trigger();
    QWidget *screen = ChildWindow::screenIn(window.workArea()->activeSubWindow());
    QVERIFY(screen);
    auto *panel = window.findChild<QLabel *>("panelServer");
    const QSqlDatabase db = AppState::instance().DataConnection;
    const auto box = [screen](int index) {
        return screen->findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(index))->text();
    };
    const auto soups = [&db] {
        return Sql::scalar(db, "SELECT count(*) FROM itmgrp WHERE gname = 'Soups'").toInt();
    };
    Dialogs::takeCalls();

    ScreenDriver::run(screen, "click:cmdAdd type:1:Soups");
    const QString code = box(0);
    TestBackend::endSession(db);
    ScreenDriver::run(screen, "click:cmdUpdate");
    const QStringList shown = ScreenDriver::takeMessages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("was lost")
                 && shown.first().contains("Nothing of it was stored"),
             qPrintable(shown.first()));
    QCOMPARE(box(0), code);
    QCOMPARE(box(1), QStringLiteral("Soups"));
    QVERIFY(panel->isVisible());
    QVERIFY2(panel->text().contains("is not answering; retrying"), qPrintable(panel->text()));

    QTRY_VERIFY_WITH_TIMEOUT(panel->text().contains("answers again"), 10000);
    ScreenDriver::run(screen, "click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(soups(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), MainStatusBar::BackShownMs + 2000);
}

// With the server stopped, OK offers Retry instead of ending the program: Cancel stays on the
// logon, and Retry signs in once the server is back.
void TestReconnect::logonOffersRetry()
{
    ServerCompany company;
    m_stopped = TestBackend::stopServer();
    QVERIFY(m_stopped);

    Dialogs::queueAnswer(FailureAdvice::CancelButton);
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::Stay);
    QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Choice);
    QCOMPARE(calls.first().buttons,
             QStringList({FailureAdvice::RetryButton, FailureAdvice::CancelButton}));
    QVERIFY2(calls.first().text.startsWith("20702 ") && calls.first().text.contains("Try again?"),
             qPrintable(calls.first().text));
    QVERIFY(!company.fixture.endedWith);

    // The server comes back while the question is on the screen: at the second try's connection.
    int connections = 0;
    ServerDatabase::setPasswordLookup([this, &connections](const ServerDatabase::Address &) {
        if (++connections == 2 && TestBackend::startServer())
            m_stopped = false;
        return QString();
    });
    Dialogs::queueAnswer(FailureAdvice::RetryButton);
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.first().kind, Dialogs::Kind::Choice);
    QCOMPARE(calls.last().text,
             QStringLiteral("New User File Created with Default User ID ORVAN Password WIBDO"));
    QVERIFY(!company.fixture.endedWith);
}

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"

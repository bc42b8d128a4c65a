#include "AppState.h"
#include "LineGrid.h"
#include "MainMenus.h"
#include "MainWindow.h"
#include "OrderPanel.h"
#include "ScreenDriver.h"
#include "ScreenRegistry.h"
#include "Sql.h"
#include "TransactionEntryScreen.h"
#include "TransactionFixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Transaction Entries opened from the menu of the real main window, by a user who may open
// every screen (so that the menus' own shortcuts are all live).
struct CounterWindow
{
    TransactionFixture fixture;
    std::unique_ptr<MainWindow> window;
    TransactionEntryScreen *screen = nullptr;

    CounterWindow()
    {
        delete fixture.screen; // the screen comes from the menu here
        fixture.screen = nullptr;
        AppState::instance().UserRights = QStringLiteral(" SU");
        AppState::instance().ModuleRights = QStringLiteral(" SU");
        window = std::make_unique<MainWindow>();
        window->resize(1024, 768);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        window->menus()->action(QStringLiteral("Transaction Entries"))->trigger();
        screen = window->findChild<TransactionEntryScreen *>();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void openTable() const
    {
        screen->tableList()->setCurrentIndex(screen->tableList()->model()->index(0, 1));
        screen->openSelectedTable();
    }
    bool screenOpen() const
    {
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window->workArea()->subWindowList().isEmpty();
    }
};

} // namespace

class TestTransactionKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ctrlBReachesTheTableList();
    void listAndPanelKeys_data();
    void listAndPanelKeys();
    void f9FromTheGridSendsTheTypedQuantity();
};

void TestTransactionKeys::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    ScreenRegistry::instance().add(QStringLiteral("frmTrans"),
                                   {[] {
                                        return new TransactionEntryScreen(
                                            AppState::instance().DataConnection);
                                    },
                                    true,
                                    true});
}

void TestTransactionKeys::ctrlBReachesTheTableList()
{
    CounterWindow counter;
    QVERIFY(counter.screen);
    QVERIFY(counter.window->menus()->action(QStringLiteral("Bill Corrections"))->isEnabled());

    counter.press(Qt::Key_B, Qt::ControlModifier);
    QVERIFY(counter.screen->tableList()->hasFocus());
    counter.press(Qt::Key_Return);
    QVERIFY(counter.screen->orderPanel()->isVisible());
    QVERIFY(counter.screen->isBrowsing());
    QCOMPARE(counter.window->workArea()->subWindowList().size(), 1);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

// Only the lines grid and its editors keep the screen's keys to themselves.
void TestTransactionKeys::listAndPanelKeys_data()
{
    QTest::addColumn<QString>("focus"); // list, panel button, grid
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("panelAfter");
    QTest::addColumn<bool>("screenAfter");
    // clang-format off
    QTest::addRow("Ctrl+A in the table list adds a line")
        << "list" << false << int(Qt::Key_A) << true << false << true;
    QTest::addRow("Ctrl+A on the panel's buttons adds a line")
        << "panel button" << true << int(Qt::Key_A) << true << true << true;
    QTest::addRow("Escape on the panel's buttons closes the panel")
        << "panel button" << true << int(Qt::Key_Escape) << false << false << true;
    QTest::addRow("Escape in the table list closes an open panel first")
        << "list" << true << int(Qt::Key_Escape) << false << false << true;
    QTest::addRow("Escape in the table list closes the screen")
        << "list" << false << int(Qt::Key_Escape) << false << false << false;
    QTest::addRow("the lines grid keeps Ctrl+A")
        << "grid" << true << int(Qt::Key_A) << false << true << true;
    QTest::addRow("the lines grid keeps Escape")
        << "grid" << true << int(Qt::Key_Escape) << false << true << true;
    // clang-format on
}

void TestTransactionKeys::listAndPanelKeys()
{
    QFETCH(QString, focus);
    QFETCH(bool, panelOpen);
    QFETCH(int, key);
    CounterWindow counter;
    OrderPanel *panel = counter.screen->orderPanel();
    if (panelOpen)
        counter.openTable();
    if (focus == QLatin1String("list"))
        counter.screen->tableList()->setFocus();
    else if (focus == QLatin1String("grid"))
        panel->grid()->setFocus();
    else
        panel->findChild<QPushButton *>(QStringLiteral("BtnEnh3"))->setFocus();
    QVERIFY(QApplication::focusWidget());

    counter.press(key, key == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);

    const bool screenAfter = counter.screenOpen();
    QTEST(screenAfter, "screenAfter");
    if (screenAfter) {
        QTEST(counter.screen->isAdding(), "adding");
        QTEST(panel->isOpen(), "panelAfter");
    }
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

// F9 where the cashier is after changing a quantity: the cell being typed is taken, saved and
// sent to the kitchen in one press.
void TestTransactionKeys::f9FromTheGridSendsTheTypedQuantity()
{
    CounterWindow counter;
    Sql::execScript(counter.fixture.db,
                    "INSERT INTO itmgrp (gcode, gname, station) VALUES (1, 'Food', 1);"
                    "INSERT INTO station (scode, sname, printer, paper) VALUES (1, 'Kitchen', "
                    "'', 80)");
    counter.openTable();
    LineGrid *grid = counter.screen->orderPanel()->grid();
    grid->setFocus();
    grid->selectCell(2, 5); // Naan's quantity
    counter.press(Qt::Key_3);
    QVERIFY(grid->isEditing());
    counter.press(Qt::Key_F9);

    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QVERIFY(!counter.screen->orderPanel()->isOpen());
    QCOMPARE(counter.fixture.count("SELECT qty FROM bill1 WHERE item = 2"), 3);
    QCOMPARE(counter.fixture.count("SELECT count(*) FROM kotline WHERE qty = 3"), 1);
}

QTEST_MAIN(TestTransactionKeys)
#include "tst_transactionkeys.moc"

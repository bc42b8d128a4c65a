// Transaction Entries inside the real main window, as the cashier has it at 1024×768.
#include "../shell/ShellFixture.h"
#include "ChildWindow.h"

#include "Dialogs.h"
#include "LineGrid.h"
#include "MainMenus.h"
#include "MainWindow.h"
#include "OrderPanel.h"
#include "ScreenRegistry.h"
#include "ShellScreens.h"
#include "TransactionEntryScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The demo company signed in, T1 holding an order, Transaction Entries open on its panel.
struct Counter
{
    ShellFixture fixture;
    std::unique_ptr<MainWindow> window;
    TransactionEntryScreen *screen = nullptr;

    Counter()
    {
        ShellFixture::addUser("ORVAN", PasswordHash::make("WIBDO"), " SU", " SU");
        if (ShellFixture::signIn("ORVAN", "WIBDO") != LogonCommand::Outcome::SignedIn)
            qFatal("cannot sign in for the test");
        Sql::execScript(AppState::instance().DataConnection,
                        "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES "
                        "(1, 2, 2, 180, 'K1'), (1, 8, 4, 40, 'K1');"
                        "UPDATE tabmast SET flag = 1, persons = 2, ttime = '07:45 PM' "
                        "WHERE tcode = 1");
        window = std::make_unique<MainWindow>();
        window->resize(1024, 768);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window not active");
        window->refreshForUser();
        choose("Transaction Entries");
        screen = window->findChild<TransactionEntryScreen *>();
        screen->tableList()->setCurrentIndex(screen->tableList()->model()->index(0, 1));
        screen->openSelectedTable();
    }

    void choose(const QString &caption) const { window->menus()->action(caption)->trigger(); }
    QMdiSubWindow *frame() const { return ChildWindow::of(screen); }
    OrderPanel *panel() const { return screen->orderPanel(); }
};

void arrange(const Counter &counter, const QString &how)
{
    if (how == "maximise")
        counter.frame()->showMaximized();
    else if (how == "restore")
        counter.frame()->showNormal();
    else
        counter.choose(how);
    QApplication::processEvents();
}

} // namespace

class TestTransactionWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resizingKeepsTheCellBeingTyped_data();
    void resizingKeepsTheCellBeingTyped();
    void panelReadableAtCounterSizes_data();
    void panelReadableAtCounterSizes();
    void opensOnAdd();
    void exitAsksWhileAnOrderIsOpen();
};

void TestTransactionWindow::initTestCase()
{
    ShellScreens::registerAll();
    ScreenRegistry::instance().add("frmTrans",
                                   {[] {
                                        return new TransactionEntryScreen(
                                            AppState::instance().DataConnection);
                                    },
                                    true,
                                    true});
}

void TestTransactionWindow::resizingKeepsTheCellBeingTyped_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("tile vertical") << "&Tile Vertical";
    QTest::addRow("tile horizontal") << "&Tile Horizontal";
    QTest::addRow("cascade") << "&Casacade";
    QTest::addRow("maximise") << "maximise";
}

void TestTransactionWindow::resizingKeepsTheCellBeingTyped()
{
    QFETCH(QString, how);
    Counter counter;
    counter.choose("&About"); // a second window for the tiles to share
    counter.window->workArea()->setActiveSubWindow(counter.frame());
    LineGrid *grid = counter.panel()->grid();
    grid->setFocus();
    grid->selectCell(2, 5);
    QTest::keyClick(grid, Qt::Key_7);
    QVERIFY(grid->isEditing());
    auto *box = grid->findChild<QLineEdit *>("txtGtext");
    QCOMPARE(box->text(), QStringLiteral("7"));

    arrange(counter, how);
    arrange(counter, "restore");

    // Resizing does nothing: the cell is still being typed, and Enter writes it.
    QVERIFY(grid->isEditing());
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(grid->cellText(2, 5), QStringLiteral("7"));
}

void TestTransactionWindow::panelReadableAtCounterSizes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("maximised at 1024x768") << "maximise";
    QTest::addRow("tiled beside another screen") << "&Tile Vertical";
    QTest::addRow("tiled above another screen") << "&Tile Horizontal";
}

void TestTransactionWindow::panelReadableAtCounterSizes()
{
    QFETCH(QString, how);
    Counter counter;
    if (how != "maximise")
        counter.choose("&System Parameter");
    arrange(counter, how);
    OrderPanel *panel = counter.panel();
    QVERIFY(panel->isVisible());

    // No caption cut: every label, button and box at least as wide as it needs; the panel
    // scrolls instead of squeezing them.
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(panel))
            continue;
        const bool captioned = qobject_cast<QLabel *>(widget) || qobject_cast<QPushButton *>(widget)
                               || qobject_cast<QCheckBox *>(widget);
        if (captioned)
            QVERIFY2(widget->width() >= widget->minimumSizeHint().width(),
                     qPrintable(widget->objectName() + widget->property("text").toString()));
        if (auto *box = qobject_cast<QLineEdit *>(widget)) {
            const int room = box->contentsRect().width();
            QVERIFY2(room >= box->fontMetrics().horizontalAdvance(box->text()),
                     qPrintable(box->objectName() + ": " + box->text()));
        }
    }
    QCOMPARE(panel->findChild<QLineEdit *>("Text3")->text().size(), 10); // dd/MM/yyyy
}

void TestTransactionWindow::opensOnAdd()
{
    Counter counter;
    counter.screen->close();
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    counter.choose("Transaction Entries");
    auto *screen = counter.window->findChild<TransactionEntryScreen *>();
    QTRY_COMPARE(QApplication::focusWidget(), screen->findChild<QPushButton *>("cmdAdd"));
}

// Exit asks before it drops an order open on the panel; with the panel closed it goes at once.
void TestTransactionWindow::exitAsksWhileAnOrderIsOpen()
{
    Counter counter;
    Dialogs::takeCalls();
    Dialogs::queueAnswer(false);
    QTest::keyClick(counter.window.get(), Qt::Key_Q, Qt::ControlModifier);
    const QList<Dialogs::Call> asked = Dialogs::takeCalls();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().text.contains("Transaction Entries: the order of table T1 is open."),
             qPrintable(asked.first().text));
    QVERIFY(!counter.fixture.endedWith);
    QVERIFY(counter.panel()->isOpen());

    counter.panel()->closePanel();
    QTest::keyClick(counter.window.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(Dialogs::takeCalls().isEmpty());
    QCOMPARE(counter.fixture.endedWith, std::optional<int>(0));
}

QTEST_MAIN(TestTransactionWindow)
#include "tst_transactionwindow.moc"

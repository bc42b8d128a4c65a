/*
 * Checks the command buttons and keys of a RecordEditor screen over a three-row table.
 * ThingFixture builds a fresh data file, table and ThingScreen for each test. ThingScreen appends
 * the object name of each clicked button to pressed, so a test can press keys and compare which
 * commands fired. The tests move the screen between browse and edit mode through startEditing and
 * cancelEdit, change the command set before showing, and put the screen inside a QMainWindow with
 * menu shortcuts. noteCommands must run again after commands are added, because it only hooks the
 * buttons that exist when it runs.
 */
#include "DataFile.h"
#include "RecordEditor.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A browse-and-edit screen over a table of three things, that notes every command pressed.
class ThingScreen : public RecordEditor
{
public:
    // Fields are declared before openRecords. noteCommands runs last so that the buttons present
    // after construction are hooked; commands added later need another call, as
    // screenChangesTheTable makes.
    explicit ThingScreen(const QSqlDatabase &db)
        : RecordEditor("frmThing", "Things", thingOptions())
    {
        addCodeField(0, "code", "Code");
        addField(1, "name", "Name");
        RecordCursor::Query query;
        query.table = "thing";
        query.orderBy = "code";
        openRecords(db, query);
        noteCommands();
    }

    using RecordEditor::addCommand;
    using RecordEditor::removeCommand;
    using RecordEditor::removeCommandKey;

    // Hooks every QPushButton child so each click appends its objectName to pressed. Disconnecting
    // the button from this first means a repeated call notes one click once, not twice.
    void noteCommands()
    {
        for (QPushButton *button : findChildren<QPushButton *>()) {
            button->disconnect(this);
            connect(button, &QPushButton::clicked, this, [this, button] {
                pressed << button->objectName();
            });
        }
    }

    // Object names of the clicked buttons, in order of clicking; keysPressCommands expects a
    // single key to add at most one entry.
    QStringList pressed;

private:
    // Static because it is called in the base-class initializer, before any member of this screen
    // exists.
    static Options thingOptions()
    {
        Options options;
        options.codeColumn = "code";
        options.nameColumn = "name";
        return options;
    }
};

// Each instance owns a fresh data file in its own TestFolder, so tests never see each other's
// rows. The members are declared folder, db, screen, so the folder outlives the database stored in
// it.
struct ThingFixture
{
    ThingFixture()
    {
        db = DataFile::openOrCreate(folder.filePath("things.db"));
        Sql::exec(db, "CREATE TABLE thing (code INTEGER, name VARCHAR(20))");
        Sql::exec(db, "INSERT INTO thing VALUES (1, 'Tea'), (2, 'Coffee'), (3, 'Cocoa')");
        // Made after the rows are in, since the constructor opens the records.
        screen = std::make_unique<ThingScreen>(db);
        screen->resize(700, 400);
    }
    // The screen goes before the database is closed, because its records were opened on db.
    ~ThingFixture()
    {
        screen.reset();
        DataFile::close(db);
    }

    // Waits for activation because press sends keys to QApplication::focusWidget(). A window that
    // never becomes active only gives a warning, and the test's own checks decide.
    void show(QWidget *window)
    {
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the screen did not become the active window");
    }
    // Clicking Edit is itself noted in pressed, so the list is cleared to hold only what the test
    // does afterwards.
    void startEditing()
    {
        QTest::mouseClick(screen->button("cmdEdit"), Qt::LeftButton);
        screen->pressed.clear();
    }
    // Only the first key of the sequence is sent, to whatever widget has focus; e.g.
    // "Ctrl+Shift+A" sends key A with the Control and Shift modifiers.
    void press(const QString &keys)
    {
        const QKeyCombination combination = QKeySequence(keys)[0];
        QTest::keyClick(QApplication::focusWidget(),
                        combination.key(),
                        combination.keyboardModifiers());
    }

    TestFolder folder;
    QSqlDatabase db;
    std::unique_ptr<ThingScreen> screen;
};

} // namespace

class TestRecordCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName("Orvan"); }
    void buttonsPerMode_data();
    void buttonsPerMode();
    void keysPressCommands_data();
    void keysPressCommands();
    void screenChangesTheTable();
    void screenKeysBeatTheWindowsShortcuts();
};

// As ToggleEditButtons always switched them: the eight commands by showing, the navigation and
// the Close at the top right by enabling.
void TestRecordCommands::buttonsPerMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shownInBrowse");
    QTest::addColumn<bool>("enabledInBrowse");
    QTest::addColumn<bool>("shownInEdit");
    QTest::addColumn<bool>("enabledInEdit");
    // clang-format off
    QTest::newRow("cmdAdd") << "cmdAdd" << "&Add" << true << true << false << true;
    QTest::newRow("cmdUpdate") << "cmdUpdate" << "&Update" << false << true << true << true;
    QTest::newRow("cmdEdit") << "cmdEdit" << "&Edit" << true << true << false << true;
    QTest::newRow("cmdCancel") << "cmdCancel" << "&Cancel" << false << true << true << true;
    QTest::newRow("cmdDelete") << "cmdDelete" << "&Delete" << true << true << false << true;
    QTest::newRow("cmdRefresh") << "cmdRefresh" << "&Refresh" << true << true << false << true;
    QTest::newRow("cmdSearch") << "cmdSearch" << "&Search" << true << true << false << true;
    QTest::newRow("cmdClose") << "cmdClose" << "C&lose" << true << true << false << true;
    // The navigation buttons and Exit have no caption and stay shown in both modes, and only
    // become disabled while editing; the rows above instead swap visibility and stay enabled.
    QTest::newRow("cmdFirst") << "cmdFirst" << "" << true << true << true << false;
    QTest::newRow("cmdPrevious") << "cmdPrevious" << "" << true << true << true << false;
    QTest::newRow("cmdNext") << "cmdNext" << "" << true << true << true << false;
    QTest::newRow("cmdLast") << "cmdLast" << "" << true << true << true << false;
    QTest::newRow("cmdExit") << "cmdExit" << "" << true << true << true << false;
    // clang-format on
}

// Each state is checked three times: on first showing, after startEditing, and after cancelEdit,
// which must bring back exactly the browse state.
void TestRecordCommands::buttonsPerMode()
{
    QFETCH(QString, name);
    ThingFixture fixture;
    fixture.show(fixture.screen.get());
    QPushButton *button = fixture.screen->button(name);
    QVERIFY(button);
    QTEST(button->text(), "caption");
    QTEST(!button->isHidden(), "shownInBrowse");
    QTEST(button->isEnabled(), "enabledInBrowse");

    fixture.startEditing();
    QTEST(!button->isHidden(), "shownInEdit");
    QTEST(button->isEnabled(), "enabledInEdit");

    fixture.screen->cancelEdit();
    QTEST(!button->isHidden(), "shownInBrowse");
    QTEST(button->isEnabled(), "enabledInBrowse");
}

void TestRecordCommands::keysPressCommands_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("command"); // empty: none
    // clang-format off
    QTest::newRow("browse: Escape closes") << false << "Esc" << "cmdClose";
    QTest::newRow("browse: Ctrl+A adds") << false << "Ctrl+A" << "cmdAdd";
    QTest::newRow("browse: Home") << false << "Home" << "cmdFirst";
    QTest::newRow("browse: End") << false << "End" << "cmdLast";
    QTest::newRow("browse: Up") << false << "Up" << "cmdPrevious";
    QTest::newRow("browse: Page Up") << false << "PgUp" << "cmdPrevious";
    QTest::newRow("browse: Shift+Up") << false << "Shift+Up" << "cmdPrevious";
    QTest::newRow("browse: Ctrl+Up") << false << "Ctrl+Up" << "cmdFirst";
    QTest::newRow("browse: Ctrl+Page Up") << false << "Ctrl+PgUp" << "cmdFirst";
    QTest::newRow("browse: Down") << false << "Down" << "cmdNext";
    QTest::newRow("browse: Page Down") << false << "PgDown" << "cmdNext";
    QTest::newRow("browse: Ctrl+Down") << false << "Ctrl+Down" << "cmdLast";
    QTest::newRow("browse: Ctrl+Page Down") << false << "Ctrl+PgDown" << "cmdLast";
    // Shift does not change an arrow key: Shift+Up moves as Up, and Ctrl+Shift+Down moves as Down,
    // not as Ctrl+Down. Ctrl+Shift+A presses nothing.
    QTest::newRow("browse: Ctrl+Shift+Down is no Ctrl") << false << "Ctrl+Shift+Down" << "cmdNext";
    QTest::newRow("browse: Ctrl+Shift+A is no Ctrl+A") << false << "Ctrl+Shift+A" << "";
    QTest::newRow("browse: Ctrl+S") << false << "Ctrl+S" << "";
    // While editing, only Esc and Ctrl+S press commands; the navigation keys and Ctrl+A press
    // nothing.
    QTest::newRow("edit: Escape cancels") << true << "Esc" << "cmdCancel";
    QTest::newRow("edit: Ctrl+S updates") << true << "Ctrl+S" << "cmdUpdate";
    QTest::newRow("edit: Ctrl+A") << true << "Ctrl+A" << "";
    QTest::newRow("edit: Up") << true << "Up" << "";
    QTest::newRow("edit: Ctrl+Down") << true << "Ctrl+Down" << "";
    QTest::newRow("edit: Home") << true << "Home" << "";
    // clang-format on
}

void TestRecordCommands::keysPressCommands()
{
    QFETCH(bool, editing);
    QFETCH(QString, keys);
    QFETCH(QString, command);
    ThingFixture fixture;
    fixture.show(fixture.screen.get());
    if (editing)
        fixture.startEditing();

    fixture.press(keys);

    // value(0) is an empty string when nothing was pressed, so an empty command column expects no
    // command. The next check rules out a second command from the same key.
    QCOMPARE(fixture.screen->pressed.value(0), command);
    QVERIFY(fixture.screen->pressed.size() <= 1);
}

// What the next screens need: one without Add, commands of its own (one offered only while
// editing, one with a key), and a key of the table left to the boxes.
void TestRecordCommands::screenChangesTheTable()
{
    ThingFixture fixture;
    ThingScreen &screen = *fixture.screen;
    // All changes are made before show; noteCommands is then called again so the added buttons are
    // hooked.
    screen.removeCommand("cmdAdd");
    // Offered only in edit mode, so it must be hidden while browsing and shown after Edit.
    screen.addCommand({.name = "cmdDelRow",
                       .caption = "Delete",
                       .place = RecordCommand::Place::Screen,
                       .inBrowse = false,
                       .inEdit = true});
    // Takes the default place and modes, which the checks below expect to mean shown while
    // browsing, hidden while editing, and pressed by F7.
    screen.addCommand({.name = "cmdOwn", .caption = "Own", .keys = {{Qt::Key_F7}}});
    // Removes only the S key from Update, so Ctrl+S must press nothing while editing while Esc
    // still cancels.
    screen.removeCommandKey("cmdUpdate", Qt::Key_S);
    screen.noteCommands();
    fixture.show(&screen);

    QVERIFY(!screen.findChild<QPushButton *>("cmdAdd"));
    QVERIFY(screen.button("cmdDelRow")->isHidden());
    QVERIFY(!screen.button("cmdOwn")->isHidden());
    // With Add removed, Ctrl+A presses nothing, so only F7's cmdOwn ends up in pressed.
    fixture.press("Ctrl+A");
    fixture.press("F7");
    QCOMPARE(screen.pressed, QStringList{"cmdOwn"});

    fixture.startEditing();
    QVERIFY(!screen.button("cmdDelRow")->isHidden());
    QVERIFY(screen.button("cmdOwn")->isHidden());
    fixture.press("Ctrl+S");
    fixture.press("Esc");
    QCOMPARE(screen.pressed, QStringList{"cmdCancel"});
}

// A screen in a window whose menus have shortcuts: the keys the screen acts on are its own,
// the others still reach the menus.
void TestRecordCommands::screenKeysBeatTheWindowsShortcuts()
{
    ThingFixture fixture;
    QMainWindow window;
    int menuChosen = 0;
    // Ctrl+A is the same key as the screen's Add; Ctrl+T is a key the screen does not use.
    for (const char *keys : {"Ctrl+A", "Ctrl+T"}) {
        QAction *action = window.menuBar()->addMenu("&File")->addAction(keys);
        action->setShortcut(QKeySequence(keys));
        connect(action, &QAction::triggered, &window, [&menuChosen] { ++menuChosen; });
    }
    // release hands the screen to the window, so the fixture's destructor resets an empty pointer
    // and only closes the database. The window is declared after the fixture, so it is destroyed
    // first and deletes the screen while db is still open.
    window.setCentralWidget(fixture.screen.release());
    // The central widget is the ThingScreen just set, which this cast relies on.
    auto *screen = static_cast<ThingScreen *>(window.centralWidget());
    fixture.show(&window);

    fixture.press("Ctrl+A");
    QCOMPARE(screen->pressed, QStringList{"cmdAdd"});
    // The Add key must press cmdAdd and leave the screen adding, while no menu action fires.
    QVERIFY(screen->isAdding());
    QCOMPARE(menuChosen, 0);

    // A key the screen does not use must still reach the menu and press no command.
    fixture.press("Ctrl+T");
    QCOMPARE(menuChosen, 1);
    QCOMPARE(screen->pressed, QStringList{"cmdAdd"});
}

QTEST_MAIN(TestRecordCommands)
#include "tst_recordcommands.moc"

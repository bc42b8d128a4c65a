/*
 * Tests the user master screen on a data file made for each test: a plain user may change only his
 * own password, a super user searches, adds, edits and deletes users, and RetryWhileLocked retries
 * a locked write before asking the user. UserFixture builds the loguser table, fills the AppState
 * singleton with the connection, user and module rights, and only then opens the screen; its
 * destructor undoes this in reverse. The screen is driven through ScreenDriver scripts, whose
 * queued answers meet the screen's questions and whose collected messages are read back with
 * takeMessages.
 */
#include "AppState.h"
#include "DataFile.h"
#include "PasswordHash.h"
#include "RetryWhileLocked.h"
#include "ScreenDriver.h"
#include "Sql.h"
#include "TestFolder.h"
#include "UserMasterScreen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A data file with the users ADAM, ADMIN, ADRIAN, ANDY and BOB, each with the password
// "<id>-pw"; ADMIN is the super user.
class UserFixture
{
public:
    explicit UserFixture(const QString &signedIn)
    {
        // Passwords are stored only as PasswordHash values of "<id>-pw"; every user gets the same
        // user rights, and the module rights are " SU" for ADMIN and " M1" for the rest, mirrored
        // into AppState for the signed-in user.
        m_db = DataFile::openExisting(m_folder.createDataFile(QStringLiteral("data.db")));
        Sql::exec(m_db,
                  "create table loguser(uid char(50), pwd char(50), urights char(50), "
                  "mrights char(150))");
        for (const char *user : {"ADMIN", "ADAM", "ANDY", "ADRIAN", "BOB"}) {
            const QString id = QLatin1String(user);
            Sql::exec(m_db,
                      "INSERT INTO loguser VALUES (?, ?, ' 01 02 03 04 05', ?)",
                      {id,
                       PasswordHash::make(id + "-pw"),
                       id == QLatin1String("ADMIN") ? " SU" : " M1"});
        }
        AppState &state = AppState::instance();
        state.DataConnection = m_db;
        state.UserId = signedIn;
        state.ModuleRights = signedIn == QLatin1String("ADMIN") ? " SU" : " M1";
        // Made after AppState is filled, since it shows a record as soon as it opens; the wait
        // lets later key and click steps reach a shown window.
        m_screen = std::make_unique<UserMasterScreen>();
        m_screen->resize(700, 400);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    ~UserFixture()
    {
        // The screen goes first and the connection leaves AppState before the data file is closed;
        // m_folder, declared first, is destroyed last.
        m_screen.reset();
        AppState::instance().DataConnection = QSqlDatabase();
        DataFile::close(m_db);
    }

    UserMasterScreen *screen() const { return m_screen.get(); }
    // The fields used here: 0 module rights, 1 user id, 2 password, 3 user rights.
    QLineEdit *box(int index) const
    {
        return m_screen->findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(index));
    }
    bool enabled(const char *name) const
    {
        return m_screen->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
    }
    QString stored(const QString &uid, const char *column) const
    {
        // The column name is put into the text, while the user id is bound as a parameter.
        return Sql::scalar(m_db,
                           QStringLiteral("SELECT %1 FROM loguser WHERE uid = ?")
                               .arg(QLatin1String(column)),
                           {uid})
            .toString();
    }
    int users() const { return Sql::scalar(m_db, "SELECT count(*) FROM loguser").toInt(); }
    QString status() const
    {
        return m_screen->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
    }

private:
    TestFolder m_folder;
    QSqlDatabase m_db;
    std::unique_ptr<UserMasterScreen> m_screen;
};

} // namespace

class TestUserMaster : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void plainUserChangesHisPasswordOnly();
    void superUserSearch_data();
    void superUserSearch();
    void superUserKeepsUsers();
    void unloadRetriesWhileLocked_data();
    void unloadRetriesWhileLocked();
};

void TestUserMaster::plainUserChangesHisPasswordOnly()
{
    UserFixture fixture(QStringLiteral("BOB"));
    // BOB sees only his own record, and of the buttons checked only Edit is enabled.
    QCOMPARE(fixture.box(1)->text(), QStringLiteral("BOB"));
    QCOMPARE(fixture.status(), QStringLiteral("Record: 1"));
    QVERIFY(fixture.box(2)->text().isEmpty()); // never the stored hash
    for (const char *name : {"cmdAdd", "cmdDelete", "cmdRefresh", "cmdSearch"})
        QVERIFY2(!fixture.enabled(name), name);
    QVERIFY(fixture.enabled("cmdEdit"));

    ScreenDriver::run(fixture.screen(), "key:Down click:cmdEdit");
    QCOMPARE(fixture.status(), QStringLiteral("Edit record"));
    // In Edit only the password box may be typed in.
    QVERIFY(fixture.box(0)->isReadOnly() && fixture.box(1)->isReadOnly()
            && fixture.box(3)->isReadOnly());
    QVERIFY(!fixture.box(2)->isReadOnly());

    // Ctrl+S does not save here; the Save button does.
    ScreenDriver::run(fixture.screen(), "type:2:n3w_secret key:Ctrl+S");
    QCOMPARE(fixture.status(), QStringLiteral("Edit record"));
    QVERIFY(PasswordHash::matches(fixture.stored("BOB", "pwd"), "BOB-pw"));
    ScreenDriver::run(fixture.screen(), "click:cmdUpdate");
    QCOMPARE(fixture.status(), QStringLiteral("Record: 1"));
    const QString stored = fixture.stored("BOB", "pwd");
    // After Update the stored value is a hash of the new password, the module rights are untouched
    // and the box is emptied again.
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(PasswordHash::matches(stored, "n3w secret"));
    QCOMPARE(fixture.stored("BOB", "mrights"), QStringLiteral(" M1"));
    QVERIFY(fixture.box(2)->text().isEmpty());
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(fixture.users(), 5);
}

void TestUserMaster::superUserSearch_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QStringList>("messages");
    // Users in uid order: ADAM, ADMIN, ADRIAN, ANDY, BOB. Worked case: "ad" with three yes answers
    // finds ADAM, then ADMIN, then ADRIAN, and the third Search Next finds none, so the message
    // comes and the screen stays on ADRIAN. With no match it goes back to BOB; an empty answer
    // does nothing.
    QTest::addRow("first match, no further search") << "answer:AD no"
                                                    << "ADAM" << QStringList();
    QTest::addRow("Search Next until none is left")
        << "answer:ad yes yes yes"
        << "ADRIAN" << QStringList{"Could not find Item"};
    QTest::addRow("nothing matches: back where it was")
        << "answer:ZZ"
        << "BOB" << QStringList{"Could not find Item"};
    QTest::addRow("no answer: nothing happens") << "answer:"
                                                << "BOB" << QStringList();
}

void TestUserMaster::superUserSearch()
{
    QFETCH(QString, answers);
    UserFixture fixture(QStringLiteral("ADMIN"));
    QCOMPARE(fixture.box(1)->text(), QStringLiteral("BOB")); // the last in uid order

    // The answers are queued before the click, so they are waiting when the search asks.
    ScreenDriver::run(fixture.screen(), answers + " click:cmdSearch");

    QTEST(fixture.box(1)->text(), "uid");
    QTEST(ScreenDriver::takeMessages(), "messages");
}

void TestUserMaster::superUserKeepsUsers()
{
    UserFixture fixture(QStringLiteral("ADMIN"));
    QWidget *screen = fixture.screen();

    // Ctrl+A does nothing on this screen; a new user needs an id of his own and a password.
    ScreenDriver::run(screen, "key:Ctrl+A");
    // Ctrl+A leaves the screen on the fifth record.
    QCOMPARE(fixture.status(), QStringLiteral("Record: 5"));
    ScreenDriver::run(screen, "click:cmdAdd type:1:ADAM type:2:pw click:cmdUpdate");
    // ADAM is refused as taken; this script changes only the id and empties the password, so the
    // next refusal is for the password. Neither adds a row.
    ScreenDriver::run(screen, "type:1:CARL type:2: click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList({"User Name ADAM is already in use; please choose another.",
                          "Please enter the Password."}));
    QCOMPARE(fixture.users(), 5);
    // Module rights go in box 0 and user rights in box 3; the new user becomes record 6.
    ScreenDriver::run(screen, "type:2:carl-pw type:3:_01_02 type:0:_M1 click:cmdUpdate");
    QCOMPARE(fixture.status(), QStringLiteral("Record: 6"));
    QVERIFY(PasswordHash::matches(fixture.stored("CARL", "pwd"), "carl-pw"));
    QCOMPARE(fixture.stored("CARL", "urights"), QStringLiteral(" 01 02"));

    // Editing the rights leaves an untouched password as it was.
    const QString before = fixture.stored("CARL", "pwd");
    // The password box is left empty, and the stored hash must not change.
    ScreenDriver::run(screen, "click:cmdEdit type:3:_01 click:cmdUpdate");
    QCOMPARE(fixture.stored("CARL", "pwd"), before);
    QCOMPARE(fixture.stored("CARL", "urights"), QStringLiteral(" 01"));

    // Deleting the last row reads the list again and shows its new last row.
    ScreenDriver::run(screen, "yes click:cmdDelete");
    // The queued yes answered the delete question; CARL was the last row, so BOB is shown again as
    // record 5.
    QCOMPARE(fixture.box(1)->text(), QStringLiteral("BOB"));
    QCOMPARE(fixture.status(), QStringLiteral("Record: 5"));
    QCOMPARE(fixture.users(), 5);
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
}

// The unload's retry: a locked data file is tried again 20 times, then the user decides.
void TestUserMaster::unloadRetriesWhileLocked_data()
{
    QTest::addColumn<int>("lockedTimes");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("questions");
    // Worked case: with a limit of 20, twenty locked tries pass without a question; a 21st locked
    // try asks, and Retry then succeeds. With 25 locked tries the lock outlasts the first Retry, a
    // second question comes, and No makes the call return false.
    QTest::addRow("unlocked within the silent retries") << 20 << QList<bool>{} << true << 0;
    QTest::addRow("Retry once more") << 21 << QList<bool>{true} << true << 1;
    QTest::addRow("No gives up") << 25 << QList<bool>{true, false} << false << 2;
}

void TestUserMaster::unloadRetriesWhileLocked()
{
    QFETCH(int, lockedTimes);
    QFETCH(QList<bool>, answers);
    int attempts = 0;
    int questions = 0;
    const bool written = RetryWhileLocked(
        [&] {
            if (++attempts <= lockedTimes)
                throw DbError(5, QStringLiteral("database is locked"));
        },
        20,
        [&] { return answers.value(questions++, false); });
    QTEST(written, "written");
    QTEST(questions, "questions");

    // Any other failure ends the steps at once, without a question.
    attempts = 0;
    // A constraint failure is not a lock: one attempt, no retry and a false result, although the
    // question would answer Retry.
    QVERIFY(!RetryWhileLocked(
        [&] {
            ++attempts;
            throw DbError(19, "constraint failed");
        },
        20,
        [] { return true; }));
    QCOMPARE(attempts, 1);
}

QTEST_MAIN(TestUserMaster)
#include "tst_usermaster.moc"

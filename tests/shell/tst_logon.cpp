#include "Clock.h"
#include "DataFileBackup.h"
#include "Dialogs.h"
#include "LogonScreen.h"
#include "ServerPasswords.h"
#include "ShellFixture.h"
#include "TestBackend.h"
#include "Unprivileged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using Fault = DataFileFault;

namespace {

const QString created = QStringLiteral(
    "New User File Created with Default User ID ORVAN Password WIBDO");
const QString denied = QStringLiteral("Access denied Username/Password do not match");

QStringList messages()
{
    QStringList texts;
    for (const Dialogs::Call &call : Dialogs::takeCalls())
        texts << call.text;
    return texts;
}

// A logon screen as the program shows it, company list built.
struct ShownLogon
{
    LogonScreen *screen = new LogonScreen;
    QSignalSpy signedIn{screen, &LogonScreen::signedIn};

    ShownLogon()
    {
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen))
            qWarning("logon screen not active");
    }
    ~ShownLogon() { delete screen; }

    template<typename T>
    T *control(const char *name) const
    {
        return screen->findChild<T *>(QLatin1String(name));
    }
    void type(const QString &userId, const QString &password) const
    {
        control<QLineEdit>("txtUID")->setText(userId);
        control<QLineEdit>("txtPWD")->setText(password);
    }
    void ok() const { QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton); }
};

// A keyring of several entries, in memory.
class EntryStore : public PasswordStore
{
public:
    EntryStore(QHash<QString, QString> &entries, QString entry)
        : m_entries(entries)
        , m_entry(std::move(entry))
    {}
    void load(std::function<void(const QString &)> done) override
    {
        done(m_entries.value(m_entry));
    }
    void save(const QString &password) override { m_entries.insert(m_entry, password); }
    void forget() override { m_entries.remove(m_entry); }

private:
    QHash<QString, QString> &m_entries;
    QString m_entry;
};

} // namespace

class TestLogon : public QObject
{
    Q_OBJECT
private slots:
    void screenShowsItsControls();
    void newFileCreatesTheDefaultUser();
    void secondAttempt_data();
    void secondAttempt();
    void defaultPasswordFromTheSettings();
    void clearTextPasswordIsRewrittenHashed();
    void savePassword_data();
    void savePassword();
    void escapeEndsTheProgram();
    void missingDirectoryEndsTheProgramAtOk();
    void faultyDataFile_data();
    void faultyDataFile();
    void newLogonReplacesTheConnection();
    void dayBackupAtTheFirstLogon();
    void damageFoundByTheDayBackup();
    void hugeRoundCountIsRefused();
    void serverPasswordIsAskedAndKept();
};

void TestLogon::screenShowsItsControls()
{
    ShellFixture fixture;
    ShownLogon logon;
    QCOMPARE(logon.screen->objectName(), QStringLiteral("frmLogon"));
    QCOMPARE(logon.screen->windowTitle(), QStringLiteral("Logon"));
    const auto *company = logon.control<QComboBox>("cboDSNList");
    QCOMPARE(company->count(), 1);
    QCOMPARE(company->currentText(), QStringLiteral("Demo Restaurant"));
    QVERIFY(!company->isEditable());
    QCOMPARE(logon.control<QLineEdit>("txtPWD")->echoMode(), QLineEdit::Password);
    QCOMPARE(logon.control<QDateEdit>("DTPicker1")->date(), Clock::today());
    QCOMPARE(logon.control<QCheckBox>("Check1")->text(), QStringLiteral("&Save Password"));
    QVERIFY(!logon.control<QCheckBox>("Check1")->isChecked());
    QCOMPARE(logon.control<QPushButton>("cmdOK")->text(), QStringLiteral("&OK"));
    QCOMPARE(logon.control<QPushButton>("cmdCancel")->text(), QStringLiteral("Cancel"));

    // The company list has the focus, and shows it, from the start.
    QTRY_VERIFY(company->hasFocus());
    QVERIFY(logon.screen->testAttribute(Qt::WA_KeyboardFocusChange));

    // Enter moves on like Tab and goes no further; out of the date box too, not to its year.
    auto *date = logon.control<QDateEdit>("DTPicker1");
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    auto *savePassword = logon.control<QCheckBox>("Check1");
    QVERIFY(savePassword->hasFocus());
    // A check box is passed, not ticked.
    QTest::keyClick(savePassword, Qt::Key_Return);
    QVERIFY(!savePassword->isChecked());
    QVERIFY(logon.control<QPushButton>("cmdOK")->hasFocus());
    QLineEdit *userId = logon.control<QLineEdit>("txtUID");
    userId->setFocus();
    QTest::keyClick(userId, Qt::Key_Return);
    QVERIFY(logon.control<QLineEdit>("txtPWD")->hasFocus());
    QVERIFY(messages().isEmpty());
}

void TestLogon::newFileCreatesTheDefaultUser()
{
    ShellFixture fixture;
    ShownLogon logon;
    logon.type("ORVAN", "WIBDO");
    logon.control<QDateEdit>("DTPicker1")->setDate(QDate(2026, 5, 4));
    QTest::keyClick(logon.screen, Qt::Key_O, Qt::AltModifier); // OK's own key, pressed shortly
    QTRY_COMPARE(logon.signedIn.count(), 1);
    QCOMPARE(messages(), QStringList{created});
    const AppState &state = AppState::instance();
    QCOMPARE(state.UserId, QStringLiteral("ORVAN"));
    QCOMPARE(state.UserRights, QStringLiteral(" SU"));
    QCOMPARE(state.ModuleRights, QStringLiteral(" SU"));
    QCOMPARE(state.CompanyName, QStringLiteral("Demo Restaurant"));
    QCOMPARE(state.WorkDate, QDate(2026, 5, 4));
    QVERIFY(state.DataConnection.isOpen());
    QVERIFY(state.ConnectionText.startsWith("Provider=SQLite;Data Source="));
    // Never the clear text in the file, nor in AppState.
    const QString stored = ShellFixture::storedPassword("ORVAN");
    QVERIFY(PasswordHash::isHashed(stored));
    QCOMPARE(state.UserPassword, stored);
    QCOMPARE(ReadIniValue("Database", "Company"), QStringLiteral("0"));
    QVERIFY(!fixture.endedWith);
}

void TestLogon::secondAttempt_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signsIn");
    QTest::addRow("default user") << "ORVAN"
                                  << "WIBDO" << true;
    QTest::addRow("trailing blanks of the fixed width") << "ORVAN  "
                                                        << "WIBDO" << true;
    QTest::addRow("wrong password") << "ORVAN"
                                    << "wibdo" << false;
    QTest::addRow("unknown id, same answer") << "NOBODY"
                                             << "WIBDO" << false;
    QTest::addRow("apostrophes are ordinary") << "O'Brien"
                                              << "x' or '1'='1" << false;
    QTest::addRow("empty") << ""
                           << "" << false;
}

// After the table was made by a failed attempt, the typed id and password decide.
void TestLogon::secondAttempt()
{
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(bool, signsIn);
    ShellFixture fixture;
    ShownLogon logon;
    logon.type("someone", "else");
    logon.ok();
    QCOMPARE(messages(), (QStringList{created, denied}));
    QVERIFY(AppState::instance().UserId.isEmpty());
    QVERIFY(!AppState::instance().DataConnection.isValid());
    QVERIFY(logon.control<QLineEdit>("txtPWD")->hasFocus());

    logon.type(userId, password);
    logon.ok();
    QCOMPARE(messages(), signsIn ? QStringList() : QStringList{denied});
    QCOMPARE(logon.signedIn.count(), signsIn ? 1 : 0);
    QCOMPARE(AppState::instance().UserId, signsIn ? QStringLiteral("ORVAN") : QString());
    QVERIFY(!fixture.endedWith);
}

void TestLogon::defaultPasswordFromTheSettings()
{
    ShellFixture fixture;
    WriteIniValue("User", "DefaultPassword", "Kitchen-42");
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::WrongPassword);
    QCOMPARE(messages(),
             (QStringList{"New User File Created with Default User ID ORVAN Password Kitchen-42",
                          denied}));
    QCOMPARE(ShellFixture::signIn("ORVAN", "Kitchen-42"), LogonCommand::Outcome::SignedIn);
}

void TestLogon::clearTextPasswordIsRewrittenHashed()
{
    ShellFixture fixture;
    ShellFixture::addUser("CASHIER", "tea 'n' cake", " 01", "06");
    QCOMPARE(ShellFixture::signIn("CASHIER", "tea"), LogonCommand::Outcome::WrongPassword);
    QCOMPARE(ShellFixture::storedPassword("CASHIER"), QStringLiteral("tea 'n' cake"));
    QCOMPARE(ShellFixture::signIn("CASHIER", "tea 'n' cake"), LogonCommand::Outcome::SignedIn);
    QVERIFY(PasswordHash::isHashed(ShellFixture::storedPassword("CASHIER")));
    QCOMPARE(AppState::instance().ModuleRights, QStringLiteral("06"));
    QCOMPARE(ShellFixture::signIn("CASHIER", "tea 'n' cake"), LogonCommand::Outcome::SignedIn);
    QVERIFY(!messages().contains(created)); // a file with users gets no default user
}

void TestLogon::savePassword_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addRow("ticked") << true;
    QTest::addRow("not ticked") << false;
}

void TestLogon::savePassword()
{
    QFETCH(bool, ticked);
    ShellFixture fixture;
    MemoryPasswordStore::saved = QStringLiteral("an older one");
    {
        ShownLogon logon;
        logon.type("ORVAN", "WIBDO");
        logon.control<QCheckBox>("Check1")->setChecked(ticked);
        logon.ok();
        QCOMPARE(logon.signedIn.count(), 1);
    }
    QCOMPARE(ReadIniValue("User", "UId"), ticked ? QStringLiteral("ORVAN") : QString());
    QCOMPARE(ReadIniValue("User", "Pwd"), QString());
    QVERIFY(!fixture.folder.readFile("orvan.ini").contains("WIBDO"));
    QCOMPARE(MemoryPasswordStore::saved, ticked ? std::optional<QString>("WIBDO") : std::nullopt);

    // The next start shows what was kept.
    ShownLogon next;
    QCOMPARE(next.control<QLineEdit>("txtUID")->text(),
             ticked ? QStringLiteral("ORVAN") : QString());
    QCOMPARE(next.control<QLineEdit>("txtPWD")->text(),
             ticked ? QStringLiteral("WIBDO") : QString());
    QCOMPARE(next.control<QCheckBox>("Check1")->isChecked(), ticked);
}

void TestLogon::escapeEndsTheProgram()
{
    ShellFixture fixture;
    ShownLogon logon;
    logon.type("ORVAN", "WIBDO");
    QTest::keyClick(logon.control<QLineEdit>("txtUID"), Qt::Key_Escape);
    QCOMPARE(fixture.endedWith, std::optional<int>(0));
    QVERIFY(!AppState::instance().DataConnection.isValid());
    QCOMPARE(ReadIniValue("User", "UId"), QString());
}

void TestLogon::missingDirectoryEndsTheProgramAtOk()
{
    ShellFixture fixture;
    WriteIniValue("SYSTEM", "SYSPATH", fixture.folder.filePath("gone.db"));
    ShownLogon logon;
    const QStringList shown = messages();
    QCOMPARE(shown.size(), 1); // the list could not be built: said once, the screen stays
    QVERIFY(shown.first().startsWith("14  "));
    QCOMPARE(logon.control<QComboBox>("cboDSNList")->count(), 0);
    QVERIFY(!fixture.endedWith);

    logon.type("ORVAN", "WIBDO");
    logon.ok();
    const QStringList atOk = messages();
    QCOMPARE(atOk.size(), 1);
    QVERIFY2(atOk.first().startsWith("14 u"), qPrintable(atOk.first())); // one blank here
    for (const QString &text : {shown.first(), atOk.first()}) {
        QVERIFY2(text.contains("company directory " + fixture.folder.filePath("gone.db")),
                 qPrintable(text));
        QVERIFY(text.contains("SYSTEM/SYSPATH in " + fixture.folder.filePath("orvan.ini")));
    }
    QCOMPARE(fixture.endedWith, std::optional<int>(1));
    QVERIFY(AppState::instance().UserId.isEmpty());
}

void TestLogon::faultyDataFile_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("locked");                // held by another program instead
    QTest::addColumn<QStringList>("buttons");        // of the one question asked
    QTest::addColumn<QString>("says");               // in the question
    const QStringList recovery = {"&Yes", "Cancel"}; // the default data file itself failed
    const QStringList retry = {"&Retry", "Cancel"};
    QTest::addRow("read-only file") << Fault::ReadOnlyFile << false << recovery << "read-only";
    // In a folder of its own: not the default data file, which "No" offers then.
    QTest::addRow("read-only folder")
        << Fault::ReadOnlyFolder << false << QStringList{"&Yes", "&No", "Cancel"} << "read-only";
    QTest::addRow("damaged") << Fault::Damaged << false << recovery << "The file is damaged.";
    QTest::addRow("cut short") << Fault::Truncated << false << recovery << "damaged";
    QTest::addRow("not a database")
        << Fault::NotADatabase << false << recovery << "not an Orvan data file";
    QTest::addRow("missing") << Fault::Missing << false << recovery << "does not exist";
    QTest::addRow("locked by another program")
        << Fault::Missing << true << retry << "is locked by another program";
}

// A data file that cannot serve is named and explained at the logon, and nothing is written to
// it; the program goes on with the logon screen.
void TestLogon::faultyDataFile()
{
    QFETCH(Fault, fault);
    QFETCH(bool, locked);
    QFETCH(QStringList, buttons);
    QFETCH(QString, says);
    ShellFixture fixture;
    QString path = ShellFixture::dataFile();
    QSqlDatabase other;
    if (locked) {
        other = DataFile::openExisting(path);
        Sql::exec(other, "BEGIN EXCLUSIVE");
    } else {
        QFile::remove(path);
        path = fixture.folder.makeFaulty("OrvanData.db", fault);
        CompanyDirectory directory(ReadIniValue("SYSTEM", "SYSPATH"));
        directory.setDataFile(directory.findByName("Demo Restaurant")->rowId, path);
    }
    const QByteArray before = fixture.folder.readFile("OrvanData.db");

    Dialogs::queueAnswer(QStringLiteral("Cancel"));
    LogonCommand::Outcome outcome;
    {
        Unprivileged unprivileged;
        outcome = ShellFixture::signIn("ORVAN", "WIBDO");
    }
    if (locked) {
        Sql::exec(other, "ROLLBACK");
        DataFile::close(other);
    }
    QCOMPARE(outcome, LogonCommand::Outcome::Stay);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Choice);
    QCOMPARE(calls.first().buttons, buttons);
    QVERIFY2(calls.first().text.contains(path), qPrintable(calls.first().text));
    QVERIFY2(calls.first().text.contains(says), qPrintable(calls.first().text));
    QCOMPARE(fixture.folder.readFile("OrvanData.db"), before);
    QVERIFY(!QFile::exists(path + "-journal"));
    QVERIFY(!QDir(fixture.folder.filePath("Backups")).exists());
    QVERIFY(!AppState::instance().DataConnection.isValid());
    QVERIFY(!fixture.endedWith);
}

void TestLogon::newLogonReplacesTheConnection()
{
    ShellFixture fixture;
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    const QString first = AppState::instance().DataConnection.connectionName();
    ShellFixture::addUser("CASHIER", PasswordHash::make("pw"), " 01", "06");

    // A failed logon leaves the signed-in state and its connection alone.
    QCOMPARE(ShellFixture::signIn("CASHIER", "nope"), LogonCommand::Outcome::WrongPassword);
    QCOMPARE(AppState::instance().UserId, QStringLiteral("ORVAN"));
    QCOMPARE(AppState::instance().DataConnection.connectionName(), first);
    QVERIFY(AppState::instance().DataConnection.isOpen());

    QCOMPARE(ShellFixture::signIn("CASHIER", "pw"), LogonCommand::Outcome::SignedIn);
    QCOMPARE(AppState::instance().UserId, QStringLiteral("CASHIER"));
    QVERIFY(AppState::instance().DataConnection.connectionName() != first);
    QVERIFY(!QSqlDatabase::contains(first));
}

void TestLogon::dayBackupAtTheFirstLogon()
{
    ShellFixture fixture;
    const QString backups = fixture.folder.filePath("Backups");
    const auto copies = [&] { return QDir(backups).entryList(QDir::Files).size(); };
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    QCOMPARE(copies(), 1);
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(18, 0)));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    QCOMPARE(copies(), 1); // once a day
    Clock::setFixed(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    QCOMPARE(copies(), 2);
    QCOMPARE(messages(), QStringList{created});
    Clock::clearFixed();
}

// Damage in the bills, which the opening does not read, is found by the day's copy: the logon
// stops there and offers the copies kept, never replacing a good copy with a damaged one.
void TestLogon::damageFoundByTheDayBackup()
{
    ShellFixture fixture;
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    ShellFixture::resetAppState();
    messages();
    fixture.folder.damageTable("OrvanData.db", "bill");
    Clock::setFixed(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    Dialogs::queueAnswer(QStringLiteral("Cancel"));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::Stay);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().buttons, (QStringList{"&Yes", "&Restore Backup", "Cancel"}));
    QVERIFY(calls.first().text.contains("The file is damaged."));
    QCOMPARE(QDir(fixture.folder.filePath("Backups")).entryList(QDir::Files).size(), 1);
    QVERIFY(!AppState::instance().DataConnection.isValid());
    Clock::clearFixed();
}

// A row asking for billions of rounds would hold the logon for minutes: it is refused at once.
void TestLogon::hugeRoundCountIsRefused()
{
    ShellFixture fixture;
    const QStringList parts = PasswordHash::make("pw").split('$');
    ShellFixture::addUser("GREEDY",
                          "pbkdf2-sha256$2000000000$" + parts[2] + '$' + parts[3],
                          " SU",
                          " SU");
    QCOMPARE(ShellFixture::signIn("GREEDY", "pw"), LogonCommand::Outcome::WrongPassword);
    ShellFixture::addUser("FAIR", PasswordHash::make("pw"), " SU", " SU");
    QCOMPARE(ShellFixture::signIn("FAIR", "pw"), LogonCommand::Outcome::SignedIn);
}

// A server that refuses the password libpq found: the cashier types it once, the logon goes on
// (its day backup too), and the next start finds it in the keyring without asking. Cancelled,
// the logon screen stays.
void TestLogon::serverPasswordIsAskedAndKept()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server was started for the tests");
    ShellFixture fixture;
    QHash<QString, QString> keyring;
    const auto startProgram = [&keyring] {
        ServerPasswords::install([&keyring](const QString &entry) {
            return std::make_unique<EntryStore>(keyring, entry);
        });
    };
    const QString uri = TestBackend::newDatabase();
    {
        QSqlDatabase db = DataFile::openExisting(uri, DataFile::Access::ReadOnly);
        Sql::exec(
            db,
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
            "'orvan_till') THEN CREATE ROLE orvan_till LOGIN PASSWORD 'till'; END IF; END $$");
        Sql::exec(db, "ALTER SCHEMA public OWNER TO orvan_till");
        DataFile::close(db);
    }
    QUrl till(uri);
    till.setUserName("orvan_till");
    const QByteArray superuser = qgetenv("PGPASSWORD"); // not the till's
    qputenv("PGPASSWORD", "till");
    CompanyOpening::createDataFile(till.toString(), false);
    qputenv("PGPASSWORD", superuser);
    {
        CompanyDirectory directory(ReadIniValue("SYSTEM", "SYSPATH"));
        directory.setDataFile(directory.findByName("Demo Restaurant")->rowId, till.toString());
    }
    const QString entry = ServerPasswords::entryOf(ServerDatabase::parse(till.toString()));

    startProgram();
    Dialogs::queueAnswer(QStringLiteral("till"));
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.first().kind, Dialogs::Kind::Input);
    QVERIFY2(calls.first().text.contains("refused the user orvan_till"),
             qPrintable(calls.first().text));
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.last().text, created);
    QCOMPARE(keyring.value(entry), QStringLiteral("till"));
    QCOMPARE(DataFileBackup(till.toString()).copies().size(), 1); // pg_dump got it too

    ShellFixture::resetAppState();
    startProgram();
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::SignedIn);
    QCOMPARE(Dialogs::takeCalls().size(), 0);

    ShellFixture::resetAppState();
    keyring.insert(entry, QStringLiteral("stale"));
    startProgram();
    Dialogs::queueAnswer(false); // Cancel
    QCOMPARE(ShellFixture::signIn("ORVAN", "WIBDO"), LogonCommand::Outcome::Stay);
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Input);
    QVERIFY(!AppState::instance().DataConnection.isValid());
    QVERIFY(!fixture.endedWith);
    ServerDatabase::setPasswordLookup({});
}

QTEST_MAIN(TestLogon)
#include "tst_logon.moc"

#include "Clock.h"
#include "Dialogs.h"
#include "LogonScreen.h"
#include "ShellFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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
    void unreadableDataFileOffersRecovery();
    void newLogonReplacesTheConnection();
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
    QCOMPARE(fixture.endedWith, std::optional<int>(1));
    QVERIFY(AppState::instance().UserId.isEmpty());
}

void TestLogon::unreadableDataFileOffersRecovery()
{
    ShellFixture fixture;
    fixture.folder.writeFile("OrvanData.db", "not a database at all");
    ShownLogon logon;
    logon.type("ORVAN", "WIBDO");
    Dialogs::queueAnswer(false); // No: go on with the default data file (made anew)
    logon.ok();
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Question);
    QVERIFY(calls.first().text.contains("Click \"Yes\" if you like to select Data File"));
    QCOMPARE(logon.signedIn.count(), 0);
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

QTEST_MAIN(TestLogon)
#include "tst_logon.moc"

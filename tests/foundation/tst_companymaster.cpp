/*
 * Tests of CompanyMasterScreen, the form for editing the company directory, driven through
 * ScreenDriver scripts and queued Dialogs answers. CompanyFixture builds a directory holding one
 * company per given code, opens the screen on it, and exposes its text boxes by index, whether the
 * Create button is shown, and the companies as stored, read afresh on each call. Each test clicks
 * and types, then checks the dialogs raised, the boxes and the directory.
 */
#include "CompanyDirectory.h"
#include "CompanyMasterScreen.h"
#include "Dialogs.h"
#include "ScreenDriver.h"
#include "TableExists.h"
#include "TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// A company directory with one company per code, each on the data file "<code>.db".
class CompanyFixture
{
public:
    // Each company gets the data file "<code>.db"; the directory object is scoped to close before
    // the screen opens the same file.
    explicit CompanyFixture(const QList<int> &codes)
    {
        m_path = m_folder.filePath(QStringLiteral("directory.db"));
        CompanyDirectory::create(m_path);
        {
            CompanyDirectory directory(m_path);
            for (int code : codes) {
                CompanyRecord company;
                company.code = code;
                company.name = QStringLiteral("Company %1").arg(code);
                company.startDate = QStringLiteral("2026-04-01");
                company.endDate = QStringLiteral("2027-03-31");
                company.dataFile = QStringLiteral("%1.db").arg(code);
                directory.add(company);
            }
        }
        m_screen = std::make_unique<CompanyMasterScreen>(m_path);
        m_screen->resize(700, 450);
        m_screen->show();
        // The screen must be exposed before scripted clicks and typing can reach it.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    const TestFolder &folder() const { return m_folder; }
    QString directoryPath() const { return m_path; }
    CompanyMasterScreen *screen() const { return m_screen.get(); }
    // Boxes are found by object name, txtFields(index); the tests use 0 code, 1 name, 6 and 7 the
    // period, 8 the data file.
    QLineEdit *box(int index) const
    {
        return m_screen->findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(index));
    }
    bool createShown() const
    {
        return !m_screen->findChild<QPushButton *>(QStringLiteral("Create"))->isHidden();
    }
    // Opens the directory anew on each call, so it returns what the screen has stored, not a
    // cached list.
    QList<CompanyRecord> companies() const { return CompanyDirectory(m_path).companies(); }

private:
    TestFolder m_folder;
    QString m_path;
    std::unique_ptr<CompanyMasterScreen> m_screen;
};

} // namespace

class TestCompanyMaster : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void createShownInEditModesOnly_data();
    void createShownInEditModesOnly();
    void createChoosesTheDataFile_data();
    void createChoosesTheDataFile();
    void periodIsTypedAsADate();
    void searchDoesNothing();
};

// The proposed code is one past the last code, 1 when the directory is empty: with codes 3 and 7
// it is 8, not the count plus one.
void TestCompanyMaster::createShownInEditModesOnly_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("proposal");
    QTest::addRow("empty directory") << QList<int>{} << "1";
    QTest::addRow("last code 7") << QList<int>{3, 7} << "8";
}

void TestCompanyMaster::createShownInEditModesOnly()
{
    QFETCH(QList<int>, codes);
    CompanyFixture fixture(codes);
    QWidget *screen = fixture.screen();
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QString());
    QVERIFY(!fixture.createShown());

    ScreenDriver::run(screen, "click:cmdAdd");
    QTEST(fixture.box(0)->text(), "proposal");
    QVERIFY(fixture.createShown());
    // An underscore in typed text stands for a space in the script, which is why the stored name
    // reads "Second Kitchen".
    ScreenDriver::run(screen,
                      "type:1:Second_Kitchen type:6:01/04/2026 type:7:31/03/2027 "
                      "type:8:second.db click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QVERIFY(!fixture.createShown());
    QCOMPARE(fixture.companies().last().name, QStringLiteral("Second Kitchen"));
    // After Update, box 0 shows the code that was stored.
    QCOMPARE(QString::number(fixture.companies().last().code), fixture.box(0)->text());

    ScreenDriver::run(screen, "click:cmdEdit");
    QVERIFY(fixture.createShown());
    ScreenDriver::run(screen, "click:cmdCancel");
    QVERIFY(!fixture.createShown());
}

// A company directory, either this one or another, is refused as a data file; an existing data
// file is accepted but stored only at Update; a new file is made only after Yes; an empty choice
// stands for a cancelled dialog.
void TestCompanyMaster::createChoosesTheDataFile_data()
{
    QTest::addColumn<QString>("choice"); // the file named in the dialog
    QTest::addColumn<QString>("steps");  // answers to the question, and how the edit ends
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("chosen"); // the company's data file is the chosen one at the end
    const QString refused = QStringLiteral("Please select correct data file, Try Again later!");
    const QString selected = QStringLiteral("Data File Selected Successfully");
    // clang-format off
    QTest::addRow("the directory itself is refused")
        << "directory.db" << "click:Create click:cmdUpdate" << QStringList{refused} << false;
    QTest::addRow("another company directory is refused")
        << "other-directory.db" << "click:Create click:cmdUpdate" << QStringList{refused}
        << false;
    QTest::addRow("an existing data file is stored at Update")
        << "existing.db" << "click:Create click:cmdUpdate" << QStringList{selected} << true;
    QTest::addRow("an existing data file then Cancel changes nothing")
        << "existing.db" << "click:Create click:cmdCancel" << QStringList{selected} << false;
    QTest::addRow("a new file is made after Yes")
        << "second.db" << "yes click:Create click:cmdUpdate" << QStringList{selected} << true;
    QTest::addRow("No to a new file makes nothing")
        << "second.db" << "no click:Create click:cmdUpdate" << QStringList{} << false;
    QTest::addRow("the dialog cancelled") << "" << "click:Create click:cmdUpdate" << QStringList{}
                                          << false;
    // clang-format on
}

void TestCompanyMaster::createChoosesTheDataFile()
{
    QFETCH(QString, choice);
    QFETCH(QString, steps);
    CompanyFixture fixture({1});
    fixture.folder().createDataFile(QStringLiteral("existing.db"));
    CompanyDirectory::create(fixture.folder().filePath(QStringLiteral("other-directory.db")));
    // An empty choice yields a null path, which the queued answer turns into a cancelled file
    // dialog.
    const QString path = choice.isEmpty() ? QString() : fixture.folder().filePath(choice);
    // Recorded before the steps run, so the final check only looks at files the screen could have
    // made.
    const bool existed = QFile::exists(path);

    ScreenDriver::run(fixture.screen(), "click:cmdEdit");
    Dialogs::queueAnswer(path);
    ScreenDriver::run(fixture.screen(), steps);

    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QStringList messages;
    for (const Dialogs::Call &call : calls) {
        // The new-file question must name the chosen path.
        if (call.kind == Dialogs::Kind::Question)
            QVERIFY(call.text.contains(path));
        if (call.kind != Dialogs::Kind::Message)
            continue;
        messages << call.text;
        // Refusals start with "Please" and carry the critical icon; other messages carry the
        // information icon and the title "Data Selection".
        QCOMPARE(call.icon,
                 call.text.startsWith(QLatin1String("Please")) ? Dialogs::Icon::Critical
                                                               : Dialogs::Icon::Information);
        if (call.icon == Dialogs::Icon::Information)
            QCOMPARE(call.title, QStringLiteral("Data Selection"));
    }
    QTEST(messages, "messages");
    QFETCH(bool, chosen);
    // When nothing is chosen the company keeps "1.db", from the fixture, both stored and on
    // screen.
    QCOMPARE(fixture.companies().constFirst().dataFile, chosen ? path : QStringLiteral("1.db"));
    QCOMPARE(fixture.box(8)->text(), chosen ? path : QStringLiteral("1.db"));
    // A new file exists only when asked for, and then with the company schema.
    if (!existed && !path.isEmpty())
        QCOMPARE(QFile::exists(path) && TableExists(path, "itmmast"), chosen);
}

void TestCompanyMaster::periodIsTypedAsADate()
{
    CompanyFixture fixture({1});
    QCOMPARE(fixture.box(6)->text(), QStringLiteral("01/04/2026"));
    // Ten characters fit dd/mm/yyyy exactly.
    QCOMPARE(fixture.box(6)->maxLength(), 10);

    // A well-formed date with no such day is rejected, and the Update button stays visible, so the
    // edit stays open.
    ScreenDriver::run(fixture.screen(), "click:cmdEdit type:7:31/02/2027 click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList{"A/c Period to must be a date typed as dd/mm/yyyy; \"31/02/2027\" is "
                         "not a date."});
    QVERIFY(fixture.screen()->findChild<QPushButton *>(QStringLiteral("cmdUpdate"))->isVisible());

    // An empty box gets its own message asking for the value.
    ScreenDriver::run(fixture.screen(), "type:7: click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Please enter the A/c Period to."});

    // A single-digit month is accepted, stored in ISO form and shown padded to two digits.
    ScreenDriver::run(fixture.screen(), "type:7:30/4/2027 click:cmdUpdate");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(fixture.companies().constFirst().endDate, QStringLiteral("2027-04-30"));
    QCOMPARE(fixture.box(7)->text(), QStringLiteral("30/04/2027"));
}

// Search leaves the grid hidden, raises no dialog and the form stays on the first company.
void TestCompanyMaster::searchDoesNothing()
{
    CompanyFixture fixture({1, 2});
    ScreenDriver::run(fixture.screen(), "click:cmdSearch");
    QVERIFY(fixture.screen()->findChild<QTableView *>(QStringLiteral("DataGrid1"))->isHidden());
    QCOMPARE(fixture.box(1)->text(), QStringLiteral("Company 1")); // it opens on the first row
    QCOMPARE(Dialogs::takeCalls().size(), 0);
}

QTEST_MAIN(TestCompanyMaster)
#include "tst_companymaster.moc"

#include "Settings.h"
#include "SystemParametersScreen.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Keys
{
    QString tax, perPerson, emailFormat, output, taxOnAllItems, refError;
    static Keys read()
    {
        auto key = [](const char *name) { return ReadIniValue("Database", name); };
        return {key("STax"),
                key("PerPerson"),
                key("Eformat"),
                key("Output"),
                key("TaxOnAllItems"),
                key("RefError")};
    }
    bool operator==(const Keys &) const = default;
};

char *toString(const Keys &keys)
{
    const QStringList values = {keys.tax,
                                keys.perPerson,
                                keys.emailFormat,
                                keys.output,
                                keys.taxOnAllItems,
                                keys.refError};
    return qstrdup(values.join(" | ").toUtf8().constData());
}

// Opens the screen, lets the test change it, closes it the way the user does.
template<typename Change>
void openChangeAndClose(Change change)
{
    SystemParametersScreen screen;
    screen.show();
    change(screen);
    QTest::mouseClick(screen.findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
}

} // namespace

Q_DECLARE_METATYPE(Keys)

class TestSystemParameters : public QObject
{
    Q_OBJECT
private slots:
    void firstRun();
    void changesAreWrittenOnClose_data();
    void changesAreWrittenOnClose();
    void typedWordShowsNoEntryNextTime();
};

void TestSystemParameters::firstRun()
{
    TestFolder folder;
    openChangeAndClose([](SystemParametersScreen &screen) {
        QCOMPARE(screen.windowTitle(), QStringLiteral("System Parameters"));
        QCOMPARE(screen.findChild<QLineEdit *>("Text1")->text(), QString());
        QCOMPARE(screen.findChild<QLineEdit *>("Text2")->text(), QString());
        QCOMPARE(screen.findChild<QComboBox *>("Combo1")->currentText(), QStringLiteral("RTF"));
        QCOMPARE(screen.findChild<QComboBox *>("Combo2")->currentText(), QStringLiteral("SCREEN"));
        QVERIFY(!screen.findChild<QCheckBox *>("chkTaxOnAllItems")->isChecked());
        QVERIFY(!screen.findChild<QCheckBox *>("chkRefError")->isChecked());
    });
    QCOMPARE(Keys::read(), (Keys{"", "", "0", "0", "0", "0"}));
    QVERIFY(folder.readFile("orvan.ini").contains("STax="));
}

void TestSystemParameters::changesAreWrittenOnClose_data()
{
    QTest::addColumn<QString>("emailFormat");
    QTest::addColumn<QString>("output");
    QTest::addColumn<Keys>("stored");
    QTest::addRow("entries chosen") << "PDF"
                                    << "PRINTER" << Keys{"12.5", "500", "1", "1", "1", "1"};
    QTest::addRow("a typed word is no entry")
        << "DOCX"
        << "PRINTER" << Keys{"12.5", "500", "-1", "1", "1", "1"};
    QTest::addRow("typed entry in another case")
        << "pdf"
        << "screen" << Keys{"12.5", "500", "1", "0", "1", "1"};
}

void TestSystemParameters::changesAreWrittenOnClose()
{
    QFETCH(QString, emailFormat);
    QFETCH(QString, output);
    QFETCH(Keys, stored);
    TestFolder folder;
    openChangeAndClose([&](SystemParametersScreen &screen) {
        QTest::keyClicks(screen.findChild<QLineEdit *>("Text1"), "12.5");
        QTest::keyClicks(screen.findChild<QLineEdit *>("Text2"), "500");
        auto *format = screen.findChild<QComboBox *>("Combo1");
        format->lineEdit()->selectAll();
        QTest::keyClicks(format->lineEdit(), emailFormat);
        auto *bills = screen.findChild<QComboBox *>("Combo2");
        bills->lineEdit()->selectAll();
        QTest::keyClicks(bills->lineEdit(), output);
        screen.findChild<QCheckBox *>("chkTaxOnAllItems")->setChecked(true);
        screen.findChild<QCheckBox *>("chkRefError")->setChecked(true);
    });
    QCOMPARE(Keys::read(), stored);
}

void TestSystemParameters::typedWordShowsNoEntryNextTime()
{
    TestFolder folder;
    WriteIniValue("Database", "Eformat", "-1");
    WriteIniValue("Database", "Output", "1");
    WriteIniValue("Database", "STax", "  5  ");
    openChangeAndClose([](SystemParametersScreen &screen) {
        QCOMPARE(screen.findChild<QComboBox *>("Combo1")->currentIndex(), -1);
        QCOMPARE(screen.findChild<QComboBox *>("Combo1")->currentText(), QString());
        QCOMPARE(screen.findChild<QComboBox *>("Combo2")->currentText(), QStringLiteral("PRINTER"));
    });
    // Closing unchanged writes back what was shown.
    QCOMPARE(Keys::read(), (Keys{"5", "", "-1", "1", "0", "0"}));
    QVERIFY(folder.readFile("orvan.ini").contains("STax=5\n"));
}

QTEST_MAIN(TestSystemParameters)
#include "tst_syspara.moc"

/*
 * Drives the system parameters screen against a settings file kept in a TestFolder: what it shows
 * on a first run and from stored values, what it writes into the Database, Options and Kitchen
 * sections when left by its Exit button or by Escape, and how it refuses a receipt printer path
 * that is a plain file. Keys reads the six Database values at once so one QCOMPARE checks them
 * all, and toString prints them on a mismatch. openChangeAndClose builds and shows the screen,
 * hands it to the test's lambda and then closes it; values are read back only after that close.
 */
#include "Dialogs.h"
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
    // The fields follow the order of read() and toString, so a brace list such as {"12.5", "500",
    // "1", "1", "1", "1"} fills them in that order.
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
    // The defaulted comparison checks all six fields.
    bool operator==(const Keys &) const = default;
};

// QCOMPARE finds this overload to print two Keys that differ; QTest releases the buffer made by
// qstrdup.
char *toString(const Keys &keys)
{
    const QStringList values = {keys.tax,
                                keys.perPerson,
                                keys.emailFormat,
                                keys.output,
                                keys.taxOnAllItems,
                                keys.refError};
    // The " | " separator keeps empty values visible by position, as in " |  | 0 | 0 | 0 | 0" for
    // a first run.
    return qstrdup(values.join(" | ").toUtf8().constData());
}

// Opens the screen, lets the test change it, closes it the way the user does: with its Exit
// button, or with Escape in the control named.
template<typename Change>
void openChangeAndClose(Change change, const QString &escapeFrom = QString())
{
    SystemParametersScreen screen;
    screen.show();
    change(screen);
    if (escapeFrom.isEmpty()) {
        QTest::mouseClick(screen.findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
        return;
    }
    auto *control = screen.findChild<QWidget *>(escapeFrom);
    // An editable combo box takes its typing in its line edit, so focus and Escape go there.
    if (auto *list = qobject_cast<QComboBox *>(control))
        control = list->lineEdit();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    // Escape must have closed the screen.
    QVERIFY(!screen.isVisible());
}

} // namespace

// Lets Keys be a column of QTest data and be read by QFETCH.
Q_DECLARE_METATYPE(Keys)

class TestSystemParameters : public QObject
{
    Q_OBJECT
private slots:
    void firstRun();
    void changesAreWrittenOnClose_data();
    void changesAreWrittenOnClose();
    void typedWordShowsNoEntryNextTime();
    void printersAndKitchenAreWrittenOnClose();
    void aPathThatIsNoPrinterIsNotKept();
};

void TestSystemParameters::firstRun()
{
    TestFolder folder;
    // A fresh folder has no settings: both boxes empty, the lists on RTF and SCREEN, both check
    // boxes clear.
    openChangeAndClose([](SystemParametersScreen &screen) {
        QCOMPARE(screen.windowTitle(), QStringLiteral("System Parameters"));
        QCOMPARE(screen.findChild<QLineEdit *>("Text1")->text(), QString());
        QCOMPARE(screen.findChild<QLineEdit *>("Text2")->text(), QString());
        QCOMPARE(screen.findChild<QComboBox *>("Combo1")->currentText(), QStringLiteral("RTF"));
        QCOMPARE(screen.findChild<QComboBox *>("Combo2")->currentText(), QStringLiteral("SCREEN"));
        QVERIFY(!screen.findChild<QCheckBox *>("chkTaxOnAllItems")->isChecked());
        QVERIFY(!screen.findChild<QCheckBox *>("chkRefError")->isChecked());
    });
    // The lists are stored as the index of their entry, so RTF and SCREEN are both stored as 0;
    // STax is written even though it is empty.
    QCOMPARE(Keys::read(), (Keys{"", "", "0", "0", "0", "0"}));
    QVERIFY(folder.readFile("orvan.ini").contains("STax="));
}

void TestSystemParameters::changesAreWrittenOnClose_data()
{
    // Eformat holds the index of the typed text in Combo1: PDF gives 1, DOCX matches no entry and
    // gives -1, and pdf in small letters still finds PDF. Output works the same way: PRINTER gives
    // 1, screen gives 0. The Escape rows expect what Exit writes.
    QTest::addColumn<QString>("emailFormat");
    QTest::addColumn<QString>("output");
    QTest::addColumn<Keys>("stored");
    QTest::addColumn<QString>("escapeFrom"); // empty: the Exit button
    QTest::addRow("entries chosen")
        << "PDF"
        << "PRINTER" << Keys{"12.5", "500", "1", "1", "1", "1"} << QString();
    QTest::addRow("a typed word is no entry")
        << "DOCX"
        << "PRINTER" << Keys{"12.5", "500", "-1", "1", "1", "1"} << QString();
    QTest::addRow("typed entry in another case")
        << "pdf"
        << "screen" << Keys{"12.5", "500", "1", "0", "1", "1"} << QString();
    // Escape leaves the screen as Exit does: what it shows is written, not dropped.
    QTest::addRow("Escape in a box")
        << "PDF"
        << "PRINTER" << Keys{"12.5", "500", "1", "1", "1", "1"} << "Text2";
    QTest::addRow("Escape in a list")
        << "PDF"
        << "PRINTER" << Keys{"12.5", "500", "1", "1", "1", "1"} << "Combo2";
}

void TestSystemParameters::changesAreWrittenOnClose()
{
    QFETCH(QString, emailFormat);
    QFETCH(QString, output);
    QFETCH(Keys, stored);
    QFETCH(QString, escapeFrom);
    TestFolder folder;
    openChangeAndClose(
        [&](SystemParametersScreen &screen) {
            QTest::keyClicks(screen.findChild<QLineEdit *>("Text1"), "12.5");
            QTest::keyClicks(screen.findChild<QLineEdit *>("Text2"), "500");
            auto *format = screen.findChild<QComboBox *>("Combo1");
            // Everything is selected first, so the typed text replaces the shown entry rather than
            // adding to it.
            format->lineEdit()->selectAll();
            QTest::keyClicks(format->lineEdit(), emailFormat);
            auto *bills = screen.findChild<QComboBox *>("Combo2");
            bills->lineEdit()->selectAll();
            QTest::keyClicks(bills->lineEdit(), output);
            screen.findChild<QCheckBox *>("chkTaxOnAllItems")->setChecked(true);
            screen.findChild<QCheckBox *>("chkRefError")->setChecked(true);
        },
        escapeFrom);
    QCOMPARE(Keys::read(), stored);
}

void TestSystemParameters::typedWordShowsNoEntryNextTime()
{
    TestFolder folder;
    // With -1 stored, the list opens on no entry with empty text rather than on its first entry.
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
    // The stored tax had blanks around it and is written back trimmed, so the line reads STax=5;
    // keys never set come back empty or 0.
    QVERIFY(folder.readFile("orvan.ini").contains("STax=5\n"));
}

void TestSystemParameters::printersAndKitchenAreWrittenOnClose()
{
    TestFolder folder;
    // A width no receipt printer has shows as the usual one.
    WriteIniValue("Options", "SlipColumns", "40");
    openChangeAndClose(
        [](SystemParametersScreen &screen) {
            QCOMPARE(screen.findChild<QLineEdit *>("txtSlipPrinter")->text(), QString());
            QCOMPARE(screen.findChild<QComboBox *>("cboSlipColumns")->currentText(), QString("42"));
            QVERIFY(!screen.findChild<QCheckBox *>("chkOpenDrawer")->isChecked());
            auto *printer = screen.findChild<QLineEdit *>("txtSlipPrinter");
            // Blanks around the printer are typed on purpose: the value read back below has them
            // trimmed.
            QTest::keyClicks(printer, " 192.168.1.50:9100 ");
            screen.findChild<QComboBox *>("cboSlipColumns")->setCurrentText("32");
            screen.findChild<QCheckBox *>("chkOpenDrawer")->setChecked(true);
            screen.findChild<QCheckBox *>("chkKitchenOnUpdate")->setChecked(true);
        },
        "txtSlipPrinter");
    // All four values reach the file after Escape from the printer box; the second opening then
    // shows the stored printer, width and drawer again.
    QCOMPARE(ReadIniValue("Kitchen", "SendOnUpdate"), QString("1"));
    QCOMPARE(ReadIniValue("Options", "SlipPrinter"), QString("192.168.1.50:9100"));
    QCOMPARE(ReadIniValue("Options", "SlipColumns"), QString("32"));
    QCOMPARE(ReadIniValue("Options", "OpenDrawer"), QString("1"));
    openChangeAndClose([](SystemParametersScreen &screen) {
        QCOMPARE(screen.findChild<QLineEdit *>("txtSlipPrinter")->text(),
                 QString("192.168.1.50:9100"));
        QCOMPARE(screen.findChild<QComboBox *>("cboSlipColumns")->currentText(), QString("32"));
        QVERIFY(screen.findChild<QCheckBox *>("chkOpenDrawer")->isChecked());
    });
}

// Bills sent to the settings file or a data file would be appended to it: such a path is
// refused when the screen is left, which stays open on the field, and nothing is written until
// the field holds a printer.
void TestSystemParameters::aPathThatIsNoPrinterIsNotKept()
{
    TestFolder folder;
    WriteIniValue("Options", "SlipPrinter", "192.168.1.50:9100");
    const QByteArray before = folder.readFile("orvan.ini");
    // The settings file's own path is given as the printer, which must be refused.
    const QString file = folder.filePath("orvan.ini");
    SystemParametersScreen screen;
    screen.show();
    auto *printer = screen.findChild<QLineEdit *>("txtSlipPrinter");
    printer->setText(file);
    // A tax typed before the refused close shows that nothing at all is written, not only the
    // printer.
    QTest::keyClicks(screen.findChild<QLineEdit *>("Text1"), "7");
    QTest::mouseClick(screen.findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
    QVERIFY(screen.isVisible());
    // Exactly one message, naming the path and the forms a printer may take; the file bytes stay
    // the same and focus returns to the printer box.
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text,
             "Receipt Printer: " + file
                 + " is a file, not a printer: give the printer's device file (such as "
                   "/dev/usb/lp0), host:port or cups:QUEUE.");
    QCOMPARE(folder.readFile("orvan.ini"), before);
    QCOMPARE(screen.focusWidget(), static_cast<QWidget *>(printer));

    // A device file is accepted: the screen closes and both the printer and the tax typed earlier
    // are written.
    printer->setText("/dev/null");
    QTest::mouseClick(screen.findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    QCOMPARE(ReadIniValue("Options", "SlipPrinter"), QString("/dev/null"));
    QCOMPARE(ReadIniValue("Database", "STax"), QString("7"));
}

QTEST_MAIN(TestSystemParameters)
#include "tst_syspara.moc"

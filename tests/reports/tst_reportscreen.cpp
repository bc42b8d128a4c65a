#include "ChildWindow.h"
#include "Dialogs.h"
#include "EmailKeys.h"
#include "MainWindow.h"
#include "PdfText.h"
#include "PreviewGridModel.h"
#include "PrinterKeys.h"
#include "Report.h"
#include "ReportPreviewWindow.h"
#include "ReportRequestScreen.h"
#include "ReportRowSet.h"
#include "ReportScreenFixture.h"
#include "ReportWindow.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "SharedRowSets.h"
#include "Sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

bool shown(QWidget *screen, const QString &name)
{
    QWidget *control = screen->findChild<QWidget *>(name);
    return control && !control->isHidden();
}

// A fake xdg-email on the PATH that writes its arguments, one a line, into a file.
class FakeMailProgram
{
public:
    // ending is the end of the script: how the mail program ends once it has its arguments.
    explicit FakeMailProgram(const ReportsFixture &fixture, const QString &ending = QString())
        : m_log(fixture.filePath("mail.log"))
        , m_path(qgetenv("PATH"))
    {
        const QString bin = fixture.filePath("bin");
        QDir().mkpath(bin);
        fixture.writeFile("bin/xdg-email",
                          QStringLiteral(
                              "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > %1\n%2\n")
                              .arg(m_log, ending)
                              .toUtf8());
        QFile::setPermissions(bin + "/xdg-email", QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", bin.toUtf8() + ':' + m_path);
    }
    ~FakeMailProgram() { qputenv("PATH", m_path); }
    QStringList arguments() const
    {
        QFile file(m_log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString m_log;
    QByteArray m_path;
};

} // namespace

// The request screen of the reports, driven from the keyboard inside the main window.
class TestReportScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void opensWithItsInputs_data();
    void opensWithItsInputs();
    void startingValues();
    void keyboard();
    void badInputRefused_data();
    void badInputRefused();
    void nothingToPrint();
    void previewOpensAWindowEachTime();
    void filterListYieldsTheCode();
    void printPreviewShowsTheLayout();
    void printedPreviewedRowsAsSorted();
    void printReportAsksFirst();
    void emailReport();
    void emailWithoutMailProgram();
    void emailRefusedByTheMailProgram();
    void firstPreviewKeepsTheBoxes();
    void printerSetupKeptForEveryScreen();
    void engineFailuresShown();
    void chartPrintedWithItsTitles();
    void chartTypeRefused();
};

void TestReportScreen::opensWithItsInputs_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addRow("Daily Sale") << "frmDailyRep"
                                << "Daily Sale Report"
                                << QStringList{"txtFields(7)",
                                               "txtFields(6)",
                                               "Op1",
                                               "Op2",
                                               "Op3",
                                               "chkDisc"}
                                << QStringList{"cmbItem", "cmbCustomer", "chkPrintAll"};
    QTest::addRow("Discount Report")
        << "frmDiscRep"
        << "Discount Report" << QStringList{"txtFields(7)", "Op1", "Op3"}
        << QStringList{"chkDisc", "cmbItem", "chkPrintAll"};
    QTest::addRow("Table wise Bill")
        << "frmTableBRep"
        << "Table wise Bill" << QStringList{"txtFields(7)", "cmbItem", "Op2", "chkDisc"}
        << QStringList{"cmbCustomer"};
    QTest::addRow("Debtor Report") << "frmDebtRep"
                                   << "Debtor Report" << QStringList{"txtFields(7)", "cmbCustomer"}
                                   << QStringList{"Op1", "chkDisc", "chkPrintAll"};
    QTest::addRow("Outstanding Bills")
        << "frmOutsBills"
        << "Outstanding Bills" << QStringList{"cmbCustomer", "chkPrintAll"}
        << QStringList{"txtFields(7)", "Op1", "chkDisc"};
    QTest::addRow("Daily Sale with Modified Bills")
        << "frmDailyModiRep"
        << "Daily Sale with Modified Bills" << QStringList{"txtFields(7)", "txtFields(6)"}
        << QStringList{"Op1", "chkDisc", "cmbItem"};
    QTest::addRow("Item wise Sale") << "frmItemRep"
                                    << "Item wise Sales" << QStringList{"cmbItem"}
                                    << QStringList{"txtFields(7)", "Op1", "chkDisc"};
    QTest::addRow("Deleted/Modified Bills")
        << "frmDelRep"
        << "Deleted/Modified Bills" << QStringList{"opDeleted", "opModify"}
        << QStringList{"txtFields(7)", "txtFields(6)", "cmbItem"};
    QTest::addRow("Invoice Print Report") << "frmInvRep"
                                          << "Invoice Print Report" << QStringList{"txtFields(6)"}
                                          << QStringList{"txtFields(7)", "cmbItem"};
    QTest::addRow("Table wise Summary") << "frmTableSumm"
                                        << "Table wise Summary" << QStringList{}
                                        << QStringList{"txtFields(7)", "cmbItem", "txtFields(8)"};
    QTest::addRow("Item wise Summary") << "frmItemSumm"
                                       << "Item wise Summary" << QStringList{"cmbItem"}
                                       << QStringList{"txtFields(7)", "txtFields(8)"};
    QTest::addRow("Day wise Chart")
        << "frmDayChart"
        << "Day wise Chart" << QStringList{"txtFields(7)", "txtFields(6)", "txtFields(8)"}
        << QStringList{"cmbItem", "Op1"};
}

void TestReportScreen::opensWithItsInputs()
{
    QFETCH(QString, formName);
    QFETCH(QString, caption);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open(formName);
    QCOMPARE(screen->objectName(), formName);
    QCOMPARE(screen->windowTitle(), caption);
    for (const QString &name : QStringList{"txtFields(0)",
                                           "txtFields(1)",
                                           "txtFields(2)",
                                           "txtFields(3)",
                                           "txtFields(4)",
                                           "txtFields(5)",
                                           "cmdPreview",
                                           "cmdPrint",
                                           "cmdDprint",
                                           "cmdPsetup",
                                           "cmdEmail",
                                           "cmdExit"}
                                   + present)
        QVERIFY2(shown(screen, name), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!shown(screen, name), qPrintable(name));
    QVERIFY(!shown(screen, "Check1"));
}

void TestReportScreen::startingValues()
{
    ReportScreenFixture fixture;
    WriteIniValue(EmailKeys::To, "owner@example.com");
    WriteIniValue(EmailKeys::Subject, "Sales");
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    QCOMPARE(screen->findChild<QLabel *>("lblTitle")->text(), QString("Daily Sale Report"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(4)")->text(), QString("05/03/2024"));
    // Typing at once replaces the starting date.
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(4)")->selectedText(),
             QString("05/03/2024"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(5)")->text(), QString("05/03/2024"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(7)")->text(), QString("0:00:00"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(6)")->text(), QString("23:59:59"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(0)")->text(), QString("owner@example.com"));
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(2)")->text(), QString("Sales"));
    QVERIFY(screen->findChild<QRadioButton *>("Op1")->isChecked());
    QVERIFY(!screen->findChild<QCheckBox *>("chkDisc")->isChecked());
    // At the top of the work area, centred across it.
    QCOMPARE(ChildWindow::of(screen)->y(), 0);
    QVERIFY(ChildWindow::of(screen)->x() > 0);
    // The Discount Report's "Only Discount" is hidden and always on.
    QVERIFY(fixture.open("frmDiscRep")->request().onlyDiscount);
}

void TestReportScreen::keyboard()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    QLineEdit *from = ReportScreenFixture::box(screen, "txtFields(4)");
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), ReportScreenFixture::box(screen, "txtFields(5)"));
    QCOMPARE(from->text(), QString("05/03/2024"));
    // Enter on a button presses it: the preview opens from the keyboard.
    auto *preview = screen->findChild<QWidget *>("cmdPreview");
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_Return);
    QCOMPARE(fixture.previews().size(), 1);
    // Escape closes the screen, the preview stays.
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Escape);
    ReportScreenFixture::settle();
    QVERIFY(!fixture.window->findChild<ReportRequestScreen *>());
    QCOMPARE(fixture.previews().size(), 1);
}

void TestReportScreen::badInputRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addRow("period from not a date")
        << "txtFields(4)"
        << "31/02/2024"
        << "Period From \"31/02/2024\" is not a date: type it as dd/mm/yyyy, for example "
           "05/03/2024.";
    QTest::addRow("period to not a date")
        << "txtFields(5)"
        << "tomorrow"
        << "Period To \"tomorrow\" is not a date: type it as dd/mm/yyyy, for example 05/03/2024.";
    QTest::addRow("period starts after it ends")
        << "txtFields(4)"
        << "06/03/2024"
        << "The period starts after it ends: 06/03/2024 is later than 05/03/2024.";
    QTest::addRow("time from not a time")
        << "txtFields(7)"
        << "7 pm"
        << "Time From \"7 pm\" is not a time: type it as hh:mm:ss, for example 18:30:00, or "
           "leave it empty for whole days.";
    QTest::addRow("time to not a time")
        << "txtFields(6)"
        << "25:00:00"
        << "Time To \"25:00:00\" is not a time: type it as hh:mm:ss, for example 23:59:59.";
    QTest::addRow("time window the wrong way round")
        << "txtFields(7)"
        << "23:59:59"
        << "Time From 23:59:59 is later than Time To 10:00:00: the window is within each day.";
}

void TestReportScreen::badInputRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    if (box == "txtFields(7)" && text == "23:59:59")
        ReportScreenFixture::typeInto(screen, "txtFields(6)", "10:00:00");
    ReportScreenFixture::typeInto(screen, box, text);
    SharedRowSets::close();
    for (const char *command : {"cmdPreview", "cmdPrint", "cmdDprint", "cmdEmail"}) {
        ReportScreenFixture::click(screen, command);
        QCOMPARE(ScreenDriver::takeMessages(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), ReportScreenFixture::box(screen, box));
    }
    QVERIFY(fixture.previews().isEmpty());
    QVERIFY(!SharedRowSets::ReportRecordset());
    QVERIFY(!QFile::exists(fixture.filePath("Ledger.rtf")));
}

void TestReportScreen::nothingToPrint()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDebtRep");
    ReportScreenFixture::typeInto(screen, "txtFields(4)", "01/01/2020");
    ReportScreenFixture::typeInto(screen, "txtFields(5)", "31/01/2020");
    ReportScreenFixture::click(screen, "cmdPreview");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Nothing to print"});
    QVERIFY(fixture.previews().isEmpty());
    QVERIFY(shown(screen, "Check1"));
    ReportScreenFixture::click(screen, "cmdPrint");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList{"Nothing to print"});
}

void TestReportScreen::previewOpensAWindowEachTime()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    ReportScreenFixture::click(screen, "cmdPreview");
    ReportPreviewWindow *preview = fixture.lastPreview();
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QString("frmPrv"));
    QCOMPARE(preview->windowTitle(), QString("Daily Report"));
    QCOMPARE(preview->findChild<QLabel *>("lblHead")->text(),
             QString("Sale Report from 05/03/2024 To 05/03/2024 Time from 0:00: To 23:59"));
    QCOMPARE(preview->model()->dataRowCount(), 5);
    QVERIFY(shown(screen, "Check1"));
    // A second Preview, a second window over rows of its own.
    ReportScreenFixture::click(screen, "Op2");
    ReportScreenFixture::click(screen, "cmdPreview");
    QCOMPARE(fixture.previews().size(), 2);
    QCOMPARE(fixture.lastPreview()->model()->dataRowCount(), 2);
    QCOMPARE(preview->model()->dataRowCount(), 5);
}

void TestReportScreen::filterListYieldsTheCode()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmTableBRep");
    auto *tables = screen->findChild<QComboBox *>("cmbItem");
    QCOMPARE(tables->itemText(0), QString("T1"));
    QCOMPARE(tables->currentText(), QString());
    QCOMPARE(screen->request().filterCode, 0);
    // Typed ahead from the keyboard, the list yields the table's code.
    tables->setFocus();
    QTest::keyClicks(tables, "t2");
    QCOMPARE(tables->currentText(), QString("T2"));
    QCOMPARE(screen->request().filterCode, 2);
    ReportScreenFixture::click(screen, "cmdPreview");
    QCOMPARE(fixture.lastPreview()->model()->cellText(0, 0), QString("102"));
    QCOMPARE(fixture.lastPreview()->model()->cellText(1, 0), QString("105"));
}

void TestReportScreen::printPreviewShowsTheLayout()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDebtRep");
    ReportScreenFixture::click(screen, "cmdPrint");
    ReportWindow *window = ReportWindow::shared();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Debtor Report"));
    QCOMPARE(window->tag(), QString());
    QVERIFY(window->report());
    QCOMPARE(window->report()->data()->rowCount(), 3);
    const QString pdf = fixture.filePath("debtor.pdf");
    window->report()->exportTo(Report::Format::Pdf, pdf);
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Hotel Blue Lotus"), qPrintable(text));
    QVERIFY2(text.contains("Debtor Report from 05/03/2024 to 05/03/2024 Time from 0:00: To 23:59"),
             qPrintable(text));
    QVERIFY2(text.contains("Verma & Sons"), qPrintable(text));
    QVERIFY2(text.contains("529.00"), qPrintable(text));
    QVERIFY2(text.contains("Page 1 of 1"), qPrintable(text));
}

// Ticked, the engine gets the rows of the last preview as the preview sorted them.
void TestReportScreen::printedPreviewedRowsAsSorted()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDebtRep");
    ReportScreenFixture::click(screen, "cmdPreview");
    fixture.lastPreview()->sortOnColumn(6); // Bill Amount
    screen->findChild<QCheckBox *>("Check1")->setChecked(true);
    // Another screen builds in between: its rows are not this screen's.
    ReportScreenFixture::click(fixture.open("frmDailyRep"), "cmdPreview");
    ReportScreenFixture::click(fixture.open("frmDebtRep"), "cmdPrint");
    const ReportRows *rows = ReportWindow::shared()->report()->data();
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->value(0, 0).toInt(), 104);
    QCOMPARE(rows->value(2, 0).toInt(), 103);
    // Unticked, the rows are built again in their own order.
    screen->findChild<QCheckBox *>("Check1")->setChecked(false);
    ReportScreenFixture::click(screen, "cmdPrint");
    QCOMPARE(ReportWindow::shared()->report()->data()->value(0, 0).toInt(), 103);
}

void TestReportScreen::printReportAsksFirst()
{
    ReportScreenFixture fixture;
    const QString pdf = fixture.filePath("printed.pdf");
    ReportRequestScreen::setPrintToFile(pdf);
    ReportRequestScreen *screen = fixture.open("frmOutsBills");
    Dialogs::queueAnswer(false);
    ReportScreenFixture::click(screen, "cmdDprint");
    QVERIFY(!QFile::exists(pdf));
    Dialogs::takeCalls();
    Dialogs::queueAnswer(true);
    ReportScreenFixture::click(screen, "cmdDprint");
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Other);
    QVERIFY(QFile::exists(pdf));
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Outstanding Bills from 05/03/2024 to 05/03/2024"), qPrintable(text));
    QVERIFY2(text.contains("3 Star Caterers"), qPrintable(text));
    QVERIFY2(text.contains("150.00"), qPrintable(text));
}

void TestReportScreen::emailReport()
{
    ReportScreenFixture fixture;
    FakeMailProgram mail(fixture);
    ReportRequestScreen *screen = fixture.open("frmDailyModiRep");
    ReportScreenFixture::typeInto(screen, "txtFields(0)", "owner@example.com");
    ReportScreenFixture::typeInto(screen, "txtFields(1)", "accounts@example.com");
    ReportScreenFixture::typeInto(screen, "txtFields(2)", "Changed bills");
    ReportScreenFixture::click(screen, "cmdEmail");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    const QString rtf = fixture.filePath("Ledger.rtf");
    QCOMPARE(mail.arguments(),
             QStringList({"--to",
                          "owner@example.com",
                          "--cc",
                          "accounts@example.com",
                          "--subject",
                          "Changed bills",
                          "--attach",
                          rtf}));
    QVERIFY(fixture.readFile("Ledger.rtf").startsWith("{\\rtf1"));
    // PDF when the system parameters say so, under a name that says it.
    WriteIniValue(EmailKeys::Format, "1");
    ReportScreenFixture::click(screen, "cmdEmail");
    QVERIFY(mail.arguments().contains(fixture.filePath("Ledger.pdf")));
    QVERIFY(fixture.readFile("Ledger.pdf").startsWith("%PDF"));
}

void TestReportScreen::emailWithoutMailProgram()
{
    ReportScreenFixture fixture;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", fixture.filePath("nowhere").toUtf8());
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    ReportScreenFixture::click(screen, "cmdEmail");
    qputenv("PATH", path);
    QCOMPARE(ScreenDriver::takeMessages(),
             QStringList{"20507  The report cannot be mailed: xdg-email was not found (install the "
                         "xdg-utils package)."});
    QVERIFY(!QFile::exists(fixture.filePath("Ledger.rtf")));
}

void TestReportScreen::emailRefusedByTheMailProgram()
{
    ReportScreenFixture fixture;
    // As xdg-email does when xdg-open finds no mail program: many lines of its own, status 3.
    FakeMailProgram mail(fixture,
                         "i=0; while [ $i -lt 35 ]; do echo \"xdg-open: line $i\" >&2; "
                         "i=$((i+1)); done; exit 3");
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    ReportScreenFixture::click(screen, "cmdEmail");
    const QList<Dialogs::Call> shown = Dialogs::takeCalls();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text,
             QString("20508  The mail program did not take the report (xdg-email ended with 3). "
                     "The file is saved as %1")
                 .arg(fixture.filePath("Ledger.rtf")));
    // What the programs wrote is kept, folded away under the message.
    const QStringList details = shown.first().details.split('\n');
    QCOMPARE(details.size(), 35);
    QCOMPARE(details.first(), QString("xdg-open: line 0"));
}

// "Print Previewd Report" shows after the first Preview in room kept for it: nothing above it
// moves or shrinks.
void TestReportScreen::firstPreviewKeepsTheBoxes()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDailyRep");
    const auto boxes = [screen] {
        QList<QRect> places;
        for (const QLineEdit *box : screen->findChildren<QLineEdit *>())
            places << box->geometry();
        return places;
    };
    const QList<QRect> before = boxes();
    ReportScreenFixture::click(screen, "cmdPreview");
    QVERIFY(shown(screen, "Check1"));
    fixture.window->workArea()->setActiveSubWindow(ChildWindow::of(screen));
    QApplication::processEvents();
    QCOMPARE(boxes(), before);
    // The window it opened at still holds the whole screen: no scroll bar comes.
    const auto *scroll = qobject_cast<QScrollArea *>(ChildWindow::of(screen)->widget());
    QVERIFY(scroll);
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
}

void TestReportScreen::printerSetupKeptForEveryScreen()
{
    ReportScreenFixture fixture;
    Dialogs::queueAnswer(QVariantMap{{"paper", 8}, {"orient", 1}});
    ReportScreenFixture::click(fixture.open("frmDailyRep"), "cmdPsetup");
    QCOMPARE(ReadIniValue(PrinterKeys::Paper), QString("8"));
    QCOMPARE(ReadIniValue(PrinterKeys::Orientation), QString("1"));
    // Another screen's layout takes them.
    ReportScreenFixture::click(fixture.open("frmDebtRep"), "cmdPrint");
    QCOMPARE(ReportWindow::shared()->report()->paperSize(), 8);
    QCOMPARE(ReportWindow::shared()->report()->orientation(), 1);
    // Cancelled, nothing changes.
    WriteIniValue(PrinterKeys::Paper, "9");
    ReportScreenFixture::click(fixture.open("frmDailyRep"), "cmdPsetup");
    QCOMPARE(ReadIniValue(PrinterKeys::Paper), QString("9"));
}

void TestReportScreen::engineFailuresShown()
{
    ReportScreenFixture fixture;
    // The layout is read when the screen first needs it.
    QFile::remove(fixture.filePath("crDailyRep.rpt"));
    ReportScreenFixture::click(fixture.open("frmDailyRep"), "cmdPrint");
    QStringList messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("20501  "), qPrintable(messages.first()));
    WriteIniValue(PrinterKeys::Printer, "NoSuchPrinter");
    ReportScreenFixture::click(fixture.open("frmDebtRep"), "cmdPrint");
    messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("20503  "), qPrintable(messages.first()));
    // The data file refusing the query: the number, three blanks, the description.
    Sql::exec(fixture.db, "ALTER TABLE tabmast RENAME TO tables_gone");
    ReportScreenFixture::click(fixture.open("frmDebtRep"), "cmdPreview");
    messages = ScreenDriver::takeMessages();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.first().contains(QRegularExpression("^\\d+   no such table")),
             qPrintable(messages.first()));
    QCOMPARE(messages.last(), QString("Nothing to print"));
}

// The chart drawn into the printed page: the company name as its title, the time window as its
// subtitle, the series named in its legend.
void TestReportScreen::chartPrintedWithItsTitles()
{
    ReportScreenFixture fixture;
    const QString pdf = fixture.filePath("chart.pdf");
    ReportRequestScreen::setPrintToFile(pdf);
    ReportRequestScreen *screen = fixture.open("frmDateChart");
    QCOMPARE(ReportScreenFixture::box(screen, "txtFields(8)")->text(), QString("3"));
    ReportScreenFixture::typeInto(screen, "txtFields(4)", "02/03/2024");
    ReportScreenFixture::typeInto(screen, "txtFields(5)", "06/03/2024");
    Dialogs::queueAnswer(true);
    ReportScreenFixture::click(screen, "cmdDprint");
    ReportRequestScreen::setPrintToFile(QString());
    const QStringList messages = ScreenDriver::takeMessages();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
    QVERIFY(QFile::exists(pdf));
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    const QString text = squeezed(pdfText(pdf));
    for (const char *expected :
         {"Hotel Blue Lotus", "from 0:00:00 to 23:59:59", "Sales Tax", "05/03/2024"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
}

void TestReportScreen::chartTypeRefused()
{
    ReportScreenFixture fixture;
    ReportRequestScreen *screen = fixture.open("frmDayChart");
    ReportScreenFixture::typeInto(screen, "txtFields(8)", "9");
    for (const char *command : {"cmdPreview", "cmdPrint"}) {
        ReportScreenFixture::click(screen, command);
        QCOMPARE(ScreenDriver::takeMessages(),
                 QStringList{"Chart Type \"9\" is not one of the charts: type 1 Line, 2 Area, "
                             "3 Bar, 4 Pie."});
        QCOMPARE(QApplication::focusWidget(), ReportScreenFixture::box(screen, "txtFields(8)"));
    }
    QVERIFY(fixture.previews().isEmpty());
}

QTEST_MAIN(TestReportScreen)
#include "tst_reportscreen.moc"

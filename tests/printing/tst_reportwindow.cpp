/*
 * Drives the report window with its print and export buttons, the shared window made through the
 * screen registry, and the layout designer, with dialogs answered from a queue. init and cleanup
 * give each test a fresh data file as the global connection, a fixed user and a fixed clock, and
 * undo them in reverse order afterwards. Dialogs::queueAnswer supplies the next dialog's reply and
 * Dialogs::takeCalls returns what was asked, so a test can check both the outcome and which
 * dialogs appeared. Buttons and fields are found by object name, so renaming them in a form breaks
 * these tests.
 */
#include "AppState.h"
#include "ChildWindow.h"
#include "Clock.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "DocumentDesigner.h"
#include "InstalledProgram.h"
#include "MemoryRows.h"
#include "PdfText.h"
#include "ProgramPaths.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportView.h"
#include "ReportWindow.h"
#include "SampleBill.h"
#include "ScreenOpener.h"
#include "ScreenRegistry.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

class TestReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printAnnouncesTheReportsTag();
    void printOffersTheChoiceWhenNoPrinterIsTheDefault();
    void exportAsksWhereToSave_data();
    void exportAsksWhereToSave();
    void aLongReportShowsTheAskedPage();
    void aBillComesToTheFrontWhole();
    void withoutAMainWindowTheProgramStillMakesTheWindow();
    void designerCancelDoesNothing();
    void designerShowsAndSavesALayout();
    void designerSavesAShippedLayoutAsTheUsersOwn();
    void designerReportsFilesItCannotUse();

private:
    // Recreated in init and released in cleanup, after the database in it is closed.
    std::unique_ptr<TestFolder> m_folder;
    // Connection to the test's data file, also installed as the program's global data connection.
    QSqlDatabase m_db;
};

namespace {

// Clicks the Print button, found by its object name cmdPrint.
void pressPrint(ReportWindow &window)
{
    QTest::mouseClick(window.findChild<QPushButton *>("cmdPrint"), Qt::LeftButton);
}

} // namespace

// Each test starts with an empty folder holding a newly created data file, opened and set as the
// program's data connection under user CASHIER. The clock is fixed so any time the code reads is
// the same on every run.
void TestReportWindow::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_db = DataFile::openExisting(m_folder->createDataFile("OrvanData.db"));
    AppState::instance().DataConnection = m_db;
    AppState::instance().UserId = "CASHIER";
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(21, 7, 42)));
}

// Undoes init in reverse. The clock is freed, and the global connection is dropped before the
// database closes so nothing keeps using it. The folder goes last, once no connection holds its
// file.
void TestReportWindow::cleanup()
{
    Clock::clearFixed();
    AppState::instance().DataConnection = QSqlDatabase();
    DataFile::close(m_db);
    m_folder.reset();
}

// Print emits printed with the tag given to setReport, checked here against the PDF the sample
// report writes. The second report names a printer that does not exist, so the print fails,
// printed is not emitted again, and the error dialog starts with that error's number and two
// spaces.
void TestReportWindow::printAnnouncesTheReportsTag()
{
    const QString pdf = m_folder->filePath("printed.pdf");
    ReportWindow window;
    QSignalSpy printed(&window, &ReportWindow::printed);
    window.setReport(sampleBillReport(pdf), "Invoice - 125");
    pressPrint(window);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed.at(0).at(0).toString(), QStringLiteral("Invoice - 125"));
    QVERIFY(squeezed(pdfText(pdf)).contains("Bill No. 125"));

    // A print that failed is no print: nothing is announced.
    auto failing = Report::fromText("[page]\nprinter = No Such Queue\n[detail]\n${billno}\n");
    failing->setData(sampleBill(125));
    window.setReport(failing, "Invoice - 125");
    pressPrint(window);
    QCOMPARE(printed.size(), 1);
    // value(0) gives a default call with empty text if no dialog was recorded, so the check then
    // fails instead of reading past the list.
    QVERIFY(Dialogs::takeCalls().value(0).text.startsWith(
        QString::number(ReportError::UnknownPrinter) + "  "));
}

// CUPS with printers of which none is the default: Print asks which, it does not say "none".
void TestReportWindow::printOffersTheChoiceWhenNoPrinterIsTheDefault()
{
    // Needs a real print queue named in the environment and a system without a default printer;
    // otherwise the test is skipped.
    const QString queue = qEnvironmentVariable("ORVAN_CUPS_QUEUE");
    if (queue.isEmpty())
        QSKIP("No CUPS-PDF queue (ORVAN_CUPS_QUEUE): scripts/test.sh sets one up");
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        QSKIP("The CUPS of this machine has a default printer");
    ReportWindow window;
    QSignalSpy printed(&window, &ReportWindow::printed);
    auto report = Report::fromText("[detail]\n${billno}\n");
    report->setData(sampleBill(125));
    window.setReport(report, "Invoice - 125");
    // Drains dialog calls left by earlier steps, so the count below covers only this press.
    Dialogs::takeCalls();
    pressPrint(window); // no answer queued: the choice is cancelled
    QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Other);
    QCOMPARE(calls.first().title, QStringLiteral("Printer Setup"));
    QCOMPARE(printed.size(), 0);

    // A reply naming the queue selects it: the print goes ahead and the report keeps that printer
    // name.
    Dialogs::queueAnswer(QVariantMap{{"printer", queue}});
    pressPrint(window);
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().kind, Dialogs::Kind::Other);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(report->printerName(), queue);
}

// Each row gives the name answered in the save dialog, the file expected on disk and its first
// bytes. An empty answer stands for Cancel and expects nothing written.
void TestReportWindow::exportAsksWhereToSave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::addRow("pdf") << "bill.pdf"
                         << "bill.pdf" << QByteArray("%PDF");
    // A name without an extension is saved as PDF, with .pdf added.
    QTest::addRow("no extension") << "bill"
                                  << "bill.pdf" << QByteArray("%PDF");
    QTest::addRow("rich text") << "bill.rtf"
                               << "bill.rtf" << QByteArray("{\\rtf1");
    QTest::addRow("cancel") << ""
                            << "" << QByteArray();
}

void TestReportWindow::exportAsksWhereToSave()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    ReportWindow window;
    window.setReport(sampleBillReport(m_folder->filePath("printed.pdf")), "Invoice - 125");
    // An empty answer is queued as a null string, the dialog's cancel reply; otherwise it is the
    // full path in the test folder.
    Dialogs::queueAnswer(answer.isEmpty() ? QString() : m_folder->filePath(answer));
    QTest::mouseClick(window.findChild<QPushButton *>("cmdExport"), Qt::LeftButton);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].kind, Dialogs::Kind::SaveFile); // its button says Save
    QCOMPARE(calls[0].title, QStringLiteral("Export"));
    if (!written.isEmpty())
        QVERIFY(m_folder->readFile(written).startsWith(start));
    // Exactly one bill* file after a save and none after Cancel; printed.pdf does not match the
    // pattern.
    QCOMPARE(QDir(m_folder->path()).entryList({"bill*"}).size(), written.isEmpty() ? 0 : 1);
}

// 5000 one-line bills give many pages. The window shows the first at once and counts the rest
// while it waits in the event loop.
void TestReportWindow::aLongReportShowsTheAskedPage()
{
    auto rows = std::make_shared<MemoryRows>(QStringList{"billno", "amount"});
    for (int row = 0; row < 5000; ++row)
        rows->append({row + 1, 10.5});
    auto report = Report::fromText("[detail columns]\n* | left | Bill ${billno}\n"
                                   "[page footer columns]\n* | right | Page ${PageNumber}\n");
    report->setData(rows);
    ReportWindow window;
    window.resize(1000, 700);
    window.show();
    window.setReport(report);
    auto *view = window.findChild<ReportView *>("Viewer");
    QVERIFY(view->pageCount() >= 1); // shown at once, the rest counted while the window waits
    auto *page = window.findChild<QSpinBox *>("txtPage");
    page->selectAll();
    // The spin box counts pages from 1 and the view from 0, so typing 40 shows page index 39, and
    // counting must have reached at least 40 pages for it.
    QTest::keyClicks(page, "40");
    QTest::keyClick(page, Qt::Key_Enter);
    QCOMPARE(view->currentPage(), 39);
    QVERIFY(view->pageCount() >= 40);
    window.setZoomPercent(200); // a zoom keeps the page in view
    QCOMPARE(view->currentPage(), 39);
    // QTRY_VERIFY runs the event loop until counting finishes; then the label must show the final
    // total.
    QTRY_VERIFY(view->isCounted());
    QCOMPARE(window.findChild<QLabel *>("lblPages")->text(),
             QString("of %1").arg(view->pageCount()));
    // Nothing in showing or paging a long report opens a dialog.
    QCOMPARE(Dialogs::takeCalls().size(), 0);
}

// Inside the main window a bill shown on screen comes in front of the screen that printed it,
// whole, even when that screen takes the focus back as its command ends (the order panel
// closing after Prepare Bill).
void TestReportWindow::aBillComesToTheFrontWhole()
{
    // An MDI area stands in for the main window; the opener places registered screens in it as
    // sub-windows.
    QMdiArea area;
    area.resize(1000, 700);
    ScreenOpener opener(&area);
    auto *other = new QLineEdit;
    // The factory returns the one existing line edit, so opening frmOther shows that widget.
    ScreenRegistry::instance().add("frmOther", {[other] { return other; }, false, false});
    ScreenRegistry::instance().add("frmPrint", {[] { return new ReportWindow; }, false, false});
    // The registry opens screens by name through this opener. It is cleared at the end so it does
    // not outlive area and opener on the stack.
    ScreenRegistry::instance().setOpener([&](const QString &name) { return opener.open(name); });
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    opener.open("frmOther");

    ReportWindow *window = ReportWindow::showReport("Report",
                                                    sampleBillReport(m_folder->filePath("b.pdf")),
                                                    "Invoice - 125");
    other->setFocus(); // the caller's screen takes the focus back
    QMdiSubWindow *frame = ChildWindow::of(window);
    QVERIFY(frame);
    QTRY_COMPARE(area.activeSubWindow(), frame);
    // Whole means the frame covers the viewport from its top-left corner without being maximized,
    // and the other screen is not maximized either.
    QCOMPARE(frame->geometry(), QRect(QPoint(0, 0), area.viewport()->size()));
    QVERIFY(!frame->isMaximized());
    QVERIFY(!ChildWindow::of(other)->isMaximized());
    // A one-page bill is shown whole, and put away with Escape.
    QCOMPARE(window->view()->fit(), ReportView::Fit::Page);
    // Escape on the view closes the report window, leaving only frmOther in the area.
    QTest::keyClick(window->view(), Qt::Key_Escape);
    QTRY_COMPARE(area.subWindowList().size(), 1);
    ScreenRegistry::instance().setOpener(nullptr);
    area.closeAllSubWindows();
}

// Without a main window (a tool, a test) the shared window is still made as the program makes
// it, through the screens the shell registered, so that what the program attaches to it (the
// log of the bills' prints) is there; and it stays the one window every caller shares.
void TestReportWindow::withoutAMainWindowTheProgramStillMakesTheWindow()
{
    // Static, so the factory lambda can count its calls without capturing anything.
    static int made = 0;
    ScreenRegistry::instance().add("frmPrint",
                                   {[] {
                                        ++made;
                                        return new ReportWindow;
                                    },
                                    false,
                                    false});
    // shared() may make a window through the factory, so made is reset only after that window is
    // deleted.
    delete ReportWindow::shared(); // whichever window came before
    made = 0;
    // The first call makes the window through the registered factory; the second returns the same
    // window without calling it again.
    ReportWindow *window = ReportWindow::shared();
    QCOMPARE(made, 1);
    QCOMPARE(ReportWindow::shared(), window);
    QCOMPARE(made, 1);
    delete window;
}

// An empty reply to the open-file dialog is a cancel: one dialog, no file name, an empty editor,
// and the designer still open.
void TestReportWindow::designerCancelDoesNothing()
{
    DocumentDesigner designer;
    designer.show();
    Dialogs::queueAnswer(QString()); // Cancel in the file dialog
    QTest::mouseClick(designer.findChild<QPushButton *>("cmdOpen"), Qt::LeftButton);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].kind, Dialogs::Kind::OpenFile);
    QVERIFY(designer.fileName().isEmpty());
    QVERIFY(designer.findChild<QPlainTextEdit *>("txtLayout")->toPlainText().isEmpty());
    QVERIFY(designer.isVisible());
}

// Opens a copy of Bill.rpt from the directory named by an environment variable, types a call to an
// unknown function into it and saves it.
void TestReportWindow::designerShowsAndSavesALayout()
{
    const QString path = m_folder->filePath("Bill.rpt");
    QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("Bill.rpt"), path);
    // Makes the copy readable and writable by its owner, so the save below can replace it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DocumentDesigner designer;
    designer.show();
    Dialogs::queueAnswer(path);
    QTest::mouseClick(designer.findChild<QPushButton *>("cmdOpen"), Qt::LeftButton);
    auto *editor = designer.findChild<QPlainTextEdit *>("txtLayout");
    auto *status = designer.findChild<QLabel *>("lblStatus");
    QVERIFY(editor->toPlainText().contains("[detail]"));
    QVERIFY2(status->text().isEmpty(), qPrintable(status->text())); // the sample rows fit

    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "<p>${nosuchfunction(1)}</p>");
    // The status follows the text as it changes, so QTRY_VERIFY waits for the unknown-function
    // message to appear.
    QTRY_VERIFY2(status->text().contains("unknown function nosuchfunction()"),
                 qPrintable(status->text()));
    QTest::mouseClick(designer.findChild<QPushButton *>("cmdSave"), Qt::LeftButton);
    // The save writes the editor text even though the status shows an error.
    QVERIFY(QString::fromUtf8(m_folder->readFile("Bill.rpt")).endsWith("${nosuchfunction(1)}</p>"));
    QVERIFY(Dialogs::takeCalls().size() == 1); // only the file dialog
}

// Installed, the shipped layouts cannot be written: a saved one becomes the user's own copy,
// which is printed from then on, and the shipped one stays as it came.
void TestReportWindow::designerSavesAShippedLayoutAsTheUsersOwn()
{
    // InstalledProgram lays files out as an installed program would: the shipped layout under
    // prefix/share, the user's own under data.
    InstalledProgram program;
    const QByteArray shipped = "[detail]\n<p>${billno}</p>\n";
    program.write("prefix/share/orvan/Bill.rpt", shipped);
    DocumentDesigner designer;
    // While no own copy exists, resourceFile finds the shipped Bill.rpt.
    QVERIFY(designer.openFile(ProgramPaths::resourceFile("Bill.rpt")));
    auto *editor = designer.findChild<QPlainTextEdit *>("txtLayout");
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "<p>Thank you</p>");
    QVERIFY(designer.saveLayout());

    const QString own = program.path("data/orvan/Bill.rpt");
    QCOMPARE(designer.fileName(), own);
    QVERIFY(program.read("data/orvan/Bill.rpt").endsWith("<p>Thank you</p>"));
    QCOMPARE(program.read("prefix/share/orvan/Bill.rpt"), shipped);
    // Once the own copy exists, resourceFile returns it in place of the shipped one.
    QCOMPARE(ProgramPaths::resourceFile("Bill.rpt"), own);
    QCOMPARE(Dialogs::takeCalls().size(), 0);
}

// Opening a missing file takes two dialogs: the file dialog, then LayoutUnreadable naming the
// file.
void TestReportWindow::designerReportsFilesItCannotUse()
{
    DocumentDesigner designer;
    Dialogs::queueAnswer(m_folder->filePath("Gone.rpt"));
    QTest::mouseClick(designer.findChild<QPushButton *>("cmdOpen"), Qt::LeftButton);
    QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 2);
    QVERIFY(calls[1].text.startsWith(QString::number(ReportError::LayoutUnreadable) + "  "));
    QVERIFY(calls[1].text.contains("Gone.rpt"));

    // A layout that cannot be written back says so and stays in the editor.
    QDir(m_folder->path()).mkdir("locked");
    const QString path = m_folder->filePath("locked/Bill.rpt");
    m_folder->writeFile("locked/Bill.rpt", "[detail]\n<p>${billno}</p>\n");
    QVERIFY(designer.openFile(path));
    // Read and search only, so files in locked can be read but none can be replaced or created.
    QFile::setPermissions(m_folder->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Directory permissions do not bind a superuser, so the check is skipped then.
    if (QFileInfo(m_folder->filePath("locked")).isWritable())
        QSKIP("running as a user who writes everywhere (root)");
    // saveLayout returns false and a single FileNotWritable dialog is raised.
    QVERIFY(!designer.saveLayout());
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls[0].text.startsWith(QString::number(ReportError::FileNotWritable) + "  "));
}

int main(int argc, char *argv[])
{
    // QApplication rather than QGuiApplication, since the windows under test are widgets; the
    // application name is set before any test runs.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestReportWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reportwindow.moc"

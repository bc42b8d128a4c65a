#include "AppState.h"
#include "Clock.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "DocumentDesigner.h"
#include "InvoicePrintLog.h"
#include "MemoryRows.h"
#include "PdfText.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportWindow.h"
#include "SampleBill.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printPressesAreLogged_data();
    void printPressesAreLogged();
    void aFailedPrintLogsNothing();
    void aFailingLogIsShownAndThePrintGoesOn();
    void designerCancelDoesNothing();
    void designerShowsAndSavesALayout();
    void designerReportsFilesItCannotUse();

private:
    std::unique_ptr<TestFolder> m_folder;
    QSqlDatabase m_db;
};

namespace {

std::shared_ptr<Report> billReport(const QString &pdf)
{
    auto report = Report::open(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("Bill.rpt"));
    report->setData(sampleBill(125));
    report->setPrintToFile(pdf);
    return report;
}

void pressPrint(ReportWindow &window)
{
    QTest::mouseClick(window.findChild<QPushButton *>("cmdPrint"), Qt::LeftButton);
}

int logRows(const QSqlDatabase &db)
{
    return Sql::scalar(db, "SELECT count(*) FROM InvoicePrintRep").toInt();
}

} // namespace

void TestReportWindow::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_db = DataFile::openExisting(m_folder->createDataFile("OrvanData.db"));
    AppState::instance().DataConnection = m_db;
    AppState::instance().UserId = "CASHIER";
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(21, 7, 42)));
}

void TestReportWindow::cleanup()
{
    Clock::clearFixed();
    AppState::instance().DataConnection = QSqlDatabase();
    DataFile::close(m_db);
    m_folder.reset();
}

void TestReportWindow::printPressesAreLogged_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("location"); // 0: no rows
    QTest::addRow("from transaction entries, twice")
        << InvoicePrintLog::tag(InvoicePrintLog::Location::TransactionEntries, 125) << 2 << 1;
    QTest::addRow("from bill correction") << "Invoice1- 125" << 1 << 2;
    QTest::addRow("a sales report") << "" << 1 << 0;
    QTest::addRow("a receipt") << "Receipt 125" << 1 << 0;
    QTest::addRow("no bill number") << "Invoice - " << 1 << 0;
}

void TestReportWindow::printPressesAreLogged()
{
    QFETCH(QString, tag);
    QFETCH(int, presses);
    QFETCH(int, location);
    const QString pdf = m_folder->filePath("printed.pdf");
    ReportWindow window;
    window.setReport(billReport(pdf), tag);
    window.show();
    for (int press = 0; press < presses; ++press)
        pressPrint(window);

    QVERIFY(Dialogs::takeCalls().isEmpty());
    QVERIFY(squeezed(pdfText(pdf)).contains("Bill No. 125")); // the print happened
    QSqlQuery rows = Sql::exec(m_db,
                               "SELECT PDate, PTime, USID, Location, Mode, RegNo "
                               "FROM InvoicePrintRep");
    int count = 0;
    while (rows.next()) {
        ++count;
        QCOMPARE(rows.value(0).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(rows.value(1).toString(), QStringLiteral("21:07"));
        QCOMPARE(rows.value(2).toString(), QStringLiteral("CASHIER"));
        QCOMPARE(rows.value(3).toInt(), location);
        QCOMPARE(rows.value(4).toInt(), 2);
        QCOMPARE(rows.value(5).toLongLong(), 125);
    }
    QCOMPARE(count, location == 0 ? 0 : presses);
}

void TestReportWindow::aFailedPrintLogsNothing()
{
    auto report = Report::fromText("[page]\nprinter = No Such Queue\n[detail]\n${billno}\n");
    report->setData(sampleBill(125));
    ReportWindow window;
    window.setReport(report, "Invoice - 125");
    pressPrint(window);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls[0].text.startsWith(QString::number(ReportError::UnknownPrinter) + "  "));
    QCOMPARE(logRows(m_db), 0);
}

void TestReportWindow::aFailingLogIsShownAndThePrintGoesOn()
{
    Sql::exec(m_db, "DROP TABLE InvoicePrintRep");
    const QString pdf = m_folder->filePath("printed.pdf");
    ReportWindow window;
    window.setReport(billReport(pdf), "Invoice - 125");
    pressPrint(window);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(QRegularExpression("^\\d+  .*InvoicePrintRep").match(calls[0].text).hasMatch(),
             qPrintable(calls[0].text));
    QVERIFY(QFile::exists(pdf));
}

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

void TestReportWindow::designerShowsAndSavesALayout()
{
    const QString path = m_folder->filePath("Bill.rpt");
    QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("Bill.rpt"), path);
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
    QTRY_VERIFY(status->text().contains("unknown function nosuchfunction()"));
    QTest::mouseClick(designer.findChild<QPushButton *>("cmdSave"), Qt::LeftButton);
    QVERIFY(QString::fromUtf8(m_folder->readFile("Bill.rpt")).endsWith("${nosuchfunction(1)}</p>"));
    QVERIFY(Dialogs::takeCalls().size() == 1); // only the file dialog
}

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
    QFile::setPermissions(m_folder->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(m_folder->filePath("locked")).isWritable())
        QSKIP("running as a user who writes everywhere (root)");
    QVERIFY(!designer.saveLayout());
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls[0].text.startsWith(QString::number(ReportError::FileNotWritable) + "  "));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestReportWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reportwindow.moc"

#include "AppState.h"
#include "BillPrinting.h"
#include "Clock.h"
#include "DataFile.h"
#include "Dialogs.h"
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
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// The invoice print log follows the prints of bills from the report window.
class TestInvoicePrintLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printPressesAreLogged_data();
    void printPressesAreLogged();
    void aFailedPrintLogsNothing();
    void aFailingLogIsShownAndThePrintGoesOn();

private:
    std::unique_ptr<TestFolder> m_folder;
    QSqlDatabase m_db;
};

namespace {

void pressPrint(ReportWindow &window)
{
    QTest::mouseClick(window.findChild<QPushButton *>("cmdPrint"), Qt::LeftButton);
}

int logRows(const QSqlDatabase &db)
{
    return Sql::scalar(db, "SELECT count(*) FROM InvoicePrintRep").toInt();
}

} // namespace

void TestInvoicePrintLog::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_db = DataFile::openExisting(m_folder->createDataFile("OrvanData.db"));
    AppState::instance().DataConnection = m_db;
    AppState::instance().UserId = "CASHIER";
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(21, 7, 42)));
}

void TestInvoicePrintLog::cleanup()
{
    Clock::clearFixed();
    AppState::instance().DataConnection = QSqlDatabase();
    DataFile::close(m_db);
    m_folder.reset();
}

void TestInvoicePrintLog::printPressesAreLogged_data()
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

void TestInvoicePrintLog::printPressesAreLogged()
{
    QFETCH(QString, tag);
    QFETCH(int, presses);
    QFETCH(int, location);
    const QString pdf = m_folder->filePath("printed.pdf");
    ReportWindow window;
    BillPrinting::logPrintsOf(&window);
    window.setReport(sampleBillReport(pdf), tag);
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

void TestInvoicePrintLog::aFailedPrintLogsNothing()
{
    auto report = Report::fromText("[page]\nprinter = No Such Queue\n[detail]\n${billno}\n");
    report->setData(sampleBill(125));
    ReportWindow window;
    BillPrinting::logPrintsOf(&window);
    window.setReport(report, "Invoice - 125");
    pressPrint(window);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls[0].text.startsWith(QString::number(ReportError::UnknownPrinter) + "  "));
    QCOMPARE(logRows(m_db), 0);
}

void TestInvoicePrintLog::aFailingLogIsShownAndThePrintGoesOn()
{
    Sql::exec(m_db, "DROP TABLE InvoicePrintRep");
    const QString pdf = m_folder->filePath("printed.pdf");
    ReportWindow window;
    BillPrinting::logPrintsOf(&window);
    window.setReport(sampleBillReport(pdf), "Invoice - 125");
    pressPrint(window);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(QRegularExpression("^\\d+  .*InvoicePrintRep").match(calls[0].text).hasMatch(),
             qPrintable(calls[0].text));
    QVERIFY(QFile::exists(pdf));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestInvoicePrintLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_invoiceprintlog.moc"

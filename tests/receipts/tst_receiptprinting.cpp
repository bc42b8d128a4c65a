#include "CounterPrintingKeys.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "OptionsKeys.h"
#include "PdfText.h"
#include "ReceiptEntryScreen.h"
#include "ReceiptPrintQuery.h"
#include "ReceiptPrinting.h"
#include "ReceiptScreenFixture.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportWindow.h"
#include "ScreenDriver.h"
#include "Settings.h"
#include "Sql.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

int receiptsCounted(const ReceiptsFixture &fixture)
{
    return fixture.count("SELECT Counter FROM DocCounter WHERE DocType = 'RECEIPT'");
}

} // namespace

// Receipts printed through the receipt layout, to the printer or the report window.
class TestReceiptPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Orvan")); }
    void cleanup() { ReceiptPrinting::setPrintToFile(QString()); }
    void printerOrWindowByOutput_data();
    void printerOrWindowByOutput();
    void everyLineCarriesTheHeader();
    void refusedPrints_data();
    void refusedPrints();
};

void TestReceiptPrinting::printerOrWindowByOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("printer");
    QTest::addRow("no setting") << "" << false;
    QTest::addRow("0: the screen") << "0" << false;
    QTest::addRow("1: the printer") << "1" << true;
}

void TestReceiptPrinting::printerOrWindowByOutput()
{
    QFETCH(QString, output);
    QFETCH(bool, printer);
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}, {102, "50"}});
    WriteIniValue(CounterPrintingKeys::Output, output);
    const QString pdf = fixture.filePath("receipt.pdf");
    ReceiptPrinting::setPrintToFile(pdf);

    // The screen's Print button prints the receipt in the reference box, twice over.
    fixture.typeInto("txtFields(0)", "1");
    fixture.key(Qt::Key_Tab);
    ScreenDriver::run(fixture.screen, "click:cmdPrint click:cmdPrint");
    QCOMPARE(ScreenDriver::takeMessages(), QStringList());
    QCOMPARE(receiptsCounted(fixture), printer ? 2 : 0);
    QCOMPARE(QFile::exists(pdf), printer);
    if (!printer) {
        ReportWindow *window = ReportWindow::shared();
        QVERIFY(window->isVisible());
        QCOMPARE(window->tag(), QString()); // a receipt is no bill: its prints are not logged
        QCOMPARE(window->report()->layout().fileName, QStringLiteral("RcptMulti.rpt"));
        QCOMPARE(window->report()->data()->rowCount(), 2);
        window->close();
    }
}

void TestReceiptPrinting::everyLineCarriesTheHeader()
{
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{102, "20"}});
    fixture.storeReceipt(2, {{101, "100"}, {102, "50"}, {105, "75"}});

    QSqlQuery query = ReceiptPrintQuery::rows(fixture.db, 2);
    const MemoryRows rows = MemoryRows::fromQuery(query);
    QCOMPARE(rows.rowCount(), 3);
    const QStringList header = {"rcode", "rcptdt", "rcpttm", "cuname", "amount", "remark", "debtor"};
    for (int row = 0; row < 3; ++row) {
        for (const QString &field : header)
            QCOMPARE(rows.value(row, rows.columnIndex(field)),
                     rows.value(0, rows.columnIndex(field)));
    }
    QCOMPARE(rows.value(0, rows.columnIndex("debtor")).toString(), QStringLiteral("Sharma Traders"));
    QCOMPARE(rows.value(2, rows.columnIndex("billno")).toLongLong(), 105);
    QCOMPARE(rows.value(1, rows.columnIndex("rcptamount")).toDouble(), 50.0);

    WriteIniValue(CounterPrintingKeys::Output, "1");
    const QString pdf = fixture.filePath("receipt.pdf");
    ReceiptPrinting::setPrintToFile(pdf);
    QVERIFY(ReceiptPrinting::print(fixture.db, 2));
    const QString text = squeezed(pdfText(pdf));
    for (const char *expected : {"Hotel Blue Lotus",
                                 "Receipt No. 2",
                                 "Date 04/03/2024 18:30",
                                 "Received from Sharma Traders",
                                 "the sum of 225.00 by Bank",
                                 "cheque 4711",
                                 "101 101 100.00",
                                 "102 102 50.00",
                                 "105 105 75.00",
                                 "Total 225.00"})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    QVERIFY(!text.contains("20.00")); // nothing of receipt 1
}

void TestReceiptPrinting::refusedPrints_data()
{
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<qint64>("receipt");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown receipt printer")
        << "No Such Queue" << qint64(1)
        << QString::number(ReportError::UnknownPrinter)
               + "  There is no printer named \"No Such Queue\" on this computer";
    QTest::addRow("receipt not saved")
        << "" << qint64(9) << "Receipt 9 has no saved lines to print; save it first.";
}

void TestReceiptPrinting::refusedPrints()
{
    QFETCH(QString, printerName);
    QFETCH(qint64, receipt);
    QFETCH(QString, message);
    ReceiptScreenFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}});
    WriteIniValue(OptionsKeys::ReceiptPrinter, printerName);
    WriteIniValue(CounterPrintingKeys::Output, "1");
    const QString pdf = fixture.filePath("receipt.pdf");
    ReceiptPrinting::setPrintToFile(pdf);
    QVERIFY(!ReceiptPrinting::print(fixture.db, receipt));
    QCOMPARE(ScreenDriver::takeMessages(), QStringList({message}));
    QCOMPARE(receiptsCounted(fixture), 0);
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestReceiptPrinting)
#include "tst_receiptprinting.moc"

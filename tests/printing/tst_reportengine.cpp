#include "MemoryRows.h"
#include "Money.h"
#include "PdfText.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportPrinter.h"
#include "ReportPrinterSettings.h"
#include "SampleBill.h"
#include "Settings.h"
#include "TestFolder.h"
#include "ValueFormat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void groupsSumsAndTextsReachThePdf();
    void aLongReportNumbersItsPages();
    void badLayoutsAreRefusedWithTheirLine_data();
    void badLayoutsAreRefusedWithTheirLine();
    void onlyAFileOfALayoutsSizeIsRead_data();
    void onlyAFileOfALayoutsSizeIsRead();
    void rtfExportHoldsTheReport();
    void unknownPrinterIsRefused();
    void printerSettingsRoundTripThroughTheIniFile();
    void mailHandsTheFileToXdgEmail();
    void billTotalIsTheCountersWithItsRoundOff();
    void billLayoutPrintsTheBill_data();
    void billLayoutPrintsTheBill();
    void receiptLayoutListsItsLines();
    void printsToTheCupsPdfQueue();
};

namespace {

const char *SalesLayout = R"(; a test layout
[page]
paper = A5
margins = 10
font = DejaVu Sans, 9

[texts]
CompanyName = Nobody
Heading =

[page header]
<p><b>${CompanyName}</b> ${Heading}</p>

[group header bdate]
<p>Date ${bdate:dd/MM/yyyy}</p>
<table width="100%">

[detail]
<tr><td>Bill ${billno}</td><td align="right">${amount:######0.00}</td><td>${amount * 2}</td></tr>

[group footer bdate]
<tr><td>Day total</td><td align="right">${sum(amount):#0.00}</td><td>${count()} bills</td></tr>
</table>

[report footer]
<p>Grand total ${sum(amount):#,##0.00}</p>

[page footer]
<p align="right">Page ${PageNumber} of ${PageCount}</p>
)";

std::shared_ptr<MemoryRows> salesRows(int count)
{
    auto rows = std::make_shared<MemoryRows>(QStringList{"billno", "bdate", "amount"});
    for (int index = 0; index < count; ++index)
        rows->append({100 + index, index < count / 2 ? "2024-03-05" : "2024-03-06", 1000.25});
    return rows;
}

std::shared_ptr<Report> salesReport(int rowCount)
{
    auto report = Report::fromText(QString::fromUtf8(SalesLayout), "Sales.rpt");
    report->setData(salesRows(rowCount));
    report->setText("CompanyName", "Blue Lotus & Sons");
    report->setText("Heading", "Sale Report from 05/03/2024 to 06/03/2024");
    return report;
}

QString layoutPath(const QString &name)
{
    return QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath(name);
}

// What a word processor would show of an RTF file: control words and groups dropped.
QString rtfText(QString rtf)
{
    rtf.replace(QRegularExpression(R"(\{\\\*\\fldinst [^}]*\})"), QString());
    rtf.replace(QRegularExpression(R"(\{\\fonttbl[^}]*\}\})"), QString());
    rtf.replace(QRegularExpression(R"(\\(par|cell|row|line)\b ?)"), " ");
    rtf.replace(QRegularExpression(R"(\\[a-z]+-?\d* ?)"), QString());
    rtf.remove('{').remove('}');
    return rtf.simplified();
}

} // namespace

void TestReportEngine::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::addRow("amount") << QVariant(1234.5) << "######0.00"
                            << "1234.50";
    QTest::addRow("half to even") << QVariant(2.345) << "#0.00"
                                  << "2.34";
    QTest::addRow("below one") << QVariant(0.5) << "######0.00"
                               << "0.50";
    QTest::addRow("negative") << QVariant(-3) << "#0.00"
                              << "-3.00";
    QTest::addRow("grouped") << QVariant(1234567.891) << "#,##0.00"
                             << "1,234,567.89";
    QTest::addRow("text number") << QVariant("12.5abc") << "#0.00"
                                 << "12.50";
    QTest::addRow("empty amount") << QVariant() << "#0.00"
                                  << "";
    QTest::addRow("iso date") << QVariant("2024-03-05") << "dd/MM/yyyy"
                              << "05/03/2024";
    QTest::addRow("time") << QVariant("19:45:10") << "HH:mm"
                          << "19:45";
    QTest::addRow("no format number") << QVariant(12.50) << ""
                                      << "12.5";
    QTest::addRow("no format text") << QVariant("Table 4") << ""
                                    << "Table 4";
    QTest::addRow("not a date") << QVariant("later") << "dd/MM/yyyy"
                                << "later";
    // A format that does not apply shows the value as it is, not a made-up number.
    QTest::addRow("number format on a name") << QVariant("Mr Rao") << "#0.00"
                                             << "Mr Rao";
    QTest::addRow("number format on a date") << QVariant("2024-03-05") << "#0.00"
                                             << "2024-03-05";
    QTest::addRow("beyond money's range") << QVariant(1e20) << "#0.00"
                                          << "100000000000000000000.00";
}

void TestReportEngine::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QTEST(ValueFormat::apply(value, format), "expected");
}

void TestReportEngine::groupsSumsAndTextsReachThePdf()
{
    TestFolder folder;
    const QString pdf = folder.filePath("sales.pdf");
    salesReport(4)->exportTo(Report::Format::Pdf, pdf);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Blue Lotus & Sons Sale Report from 05/03/2024 to 06/03/2024"),
             qPrintable(text));
    QVERIFY(text.contains("Date 05/03/2024"));
    QVERIFY(text.contains("Bill 100 1000.25 2000.5"));
    QVERIFY(text.contains("Day total 2000.50 2 bills")); // one group's own sum and count
    QVERIFY(text.contains("Date 06/03/2024"));
    QVERIFY(text.contains("Grand total 4,001.00"));
    QVERIFY(text.contains("Page 1 of 1"));
}

void TestReportEngine::aLongReportNumbersItsPages()
{
    TestFolder folder;
    const QString pdf = folder.filePath("long.pdf");
    salesReport(120)->exportTo(Report::Format::Pdf, pdf);
    const QString all = squeezed(pdfText(pdf));
    const QRegularExpressionMatch count = QRegularExpression("Page 1 of (\\d+)").match(all);
    QVERIFY2(count.hasMatch() && count.captured(1).toInt() >= 2, qPrintable(all.left(300)));
    const QString second = squeezed(pdfText(pdf, 2, 2));
    QVERIFY(second.contains(QString("Page 2 of %1").arg(count.captured(1))));
    QVERIFY(second.contains("Blue Lotus & Sons")); // the page header repeats
    QVERIFY(all.contains("Bill 219"));             // the last row is not lost at a page break
    QVERIFY(all.contains("Grand total 120,030.00"));
}

void TestReportEngine::badLayoutsAreRefusedWithTheirLine_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown section")
        << "[page]\npaper = A4\n[detial]\n"
        << int(ReportError::LayoutMalformed) << "line 3: unknown section [detial]";
    QTest::addRow("unknown paper")
        << "[page]\npaper = A9\n"
        << int(ReportError::LayoutMalformed) << "line 2: unknown paper \"A9\"";
    QTest::addRow("text outside") << "hello\n[detail]\n"
                                  << int(ReportError::LayoutMalformed)
                                  << "line 1: text outside a section";
    QTest::addRow("broken expression") << "[detail]\n${sum(amount:#0.00}\n"
                                       << int(ReportError::LayoutMalformed) << "\")\" is missing";
    QTest::addRow("unknown field")
        << "[detail]\n${amonut}\n"
        << int(ReportError::UnknownField)
        << "[detail]: ${amonut}: the report's data has no field \"amonut\"";
    QTest::addRow("page number in body")
        << "[report footer]\n${PageNumber}\n"
        << int(ReportError::UnknownField) << "shown only in the page header or footer";
    // A layout is text anyone may edit: nothing in it may run the reader out of stack.
    QTest::addRow("deeply nested expression")
        << "[detail]\n${" + QString(40, '(') + "amount" + QString(40, ')') + "}\n"
        << int(ReportError::LayoutMalformed) << "nested deeper than 32 levels";
    QTest::addRow("round to too many places")
        << "[detail]\n${round(amount, 6)}\n"
        << int(ReportError::LayoutMalformed) << "round() keeps 0 to 4 places";
    QTest::addRow("very long expression")
        << "[detail]\n${" + QString("amount+").repeated(200) + "1}\n"
        << int(ReportError::LayoutMalformed) << "longer than 1000 characters";
    QTest::addRow("deeply nested tables")
        << "[detail]\n" + QString("<table><tr><td>").repeated(20) + "\n"
        << int(ReportError::LayoutMalformed) << "[detail]: tables are nested deeper than 16";
    QTest::addRow("cell width") << "[detail columns]\nwide | left | ${billno}\n"
                                << int(ReportError::LayoutMalformed)
                                << "line 2: \"wide\" is no width";
    QTest::addRow("cell line") << "[detail columns]\n20mm left ${billno}\n"
                               << int(ReportError::LayoutMalformed)
                               << "line 2: a cell is \"width | alignment | text\"";
    QTest::addRow("band written twice")
        << "[detail]\n<p>x</p>\n[detail columns]\n* | left | y\n"
        << int(ReportError::LayoutMalformed)
        << "line 3: [detail columns] is a second form of the band [detail]";
    QTest::addRow("unknown group field") << "[group header nosuch]\n<p>x</p>\n"
                                         << int(ReportError::UnknownField)
                                         << "[group header nosuch]: the report's data has no field";
    QTest::addRow("margins wider than the paper")
        << "[page]\npaper = A5\nmargins = 75\n[detail]\n${billno}\n"
        << int(ReportError::LayoutMalformed) << "leave no room on the paper (148 × 210 mm)";
    // A band laid out for every row is held to a size a report can print in time.
    QTest::addRow("band of too many placeholders")
        << "[detail]\n" + QString("${billno} ").repeated(600) + "\n"
               + QString("${amount} ").repeated(600) + "\n"
        << int(ReportError::LayoutMalformed)
        << "line 3: the band [detail] holds more than 1000 placeholders";
    QTest::addRow("band too long")
        << "[report header columns]\n* | left | " + QString(70000, 'x') + "\n"
        << int(ReportError::LayoutMalformed)
        << "line 2: the band [report header columns] is longer than 65536 characters";
    // A row's arithmetic is refused beyond the range of amounts, as the totals are.
    QTest::addRow("row product beyond amounts")
        << "[detail]\n${99999999999999*99999999999999}\n"
        << int(Money::OutOfRange)
        << "[detail]: ${99999999999999*99999999999999}: Amount out of range: ";
    QTest::addRow("row sum beyond amounts") << "[detail]\n${amount + 922337203685477}\n"
                                            << int(Money::OutOfRange) << "Amount out of range: ";
    QTest::addRow("total beyond amounts")
        << "[report footer]\n${sum(amount * 500000000000)}\n"
        << int(Money::OutOfRange)
        << "[report footer]: ${sum(amount * 500000000000)}: Amount out of range: ";
    QTest::addRow("page header taller than the page")
        << "[page]\npaper = A5\n[page header columns]\n* | left | Logo | picture height=250\n"
           "[detail]\n${billno}\n"
        << int(ReportError::LayoutMalformed) << "leave no room on the page";
}

void TestReportEngine::badLayoutsAreRefusedWithTheirLine()
{
    QFETCH(QString, layout);
    QFETCH(int, code);
    QFETCH(QString, message);
    TestFolder folder;
    try {
        auto report = Report::fromText(layout, "Bad.rpt");
        report->setData(salesRows(2));
        report->exportTo(Report::Format::Pdf, folder.filePath("bad.pdf"));
        QFAIL("the layout must be refused");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), code);
        QVERIFY2(error.description().contains(message), qPrintable(error.description()));
        QVERIFY(error.description().contains("Bad.rpt"));
    }
    QVERIFY_THROWS_EXCEPTION(ReportError, Report::open(folder.filePath("Missing.rpt")));
}

// A layout is read from a regular file only (opening a pipe waits for a writer) and only up to
// a layout's size.
void TestReportEngine::onlyAFileOfALayoutsSizeIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addRow("pipe") << "pipe"
                          << "it is a folder, a device or a pipe, not a file";
    QTest::addRow("folder") << "folder"
                            << "it is a folder, a device or a pipe, not a file";
    QTest::addRow("too long") << "too long"
                              << "is longer than 4 MB: no layout is";
}

void TestReportEngine::onlyAFileOfALayoutsSizeIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestFolder folder;
    const QString path = folder.filePath("Sales.rpt");
    if (kind == "pipe") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(ReportLayout::MaxFileBytes + 1));
    }
    try {
        Report::open(path);
        QFAIL("the file must be refused");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), int(ReportError::LayoutUnreadable));
        QVERIFY2(error.description().contains(QDir::toNativeSeparators(path))
                     && error.description().contains(message),
                 qPrintable(error.description()));
    }
}

void TestReportEngine::rtfExportHoldsTheReport()
{
    TestFolder folder;
    const QString path = folder.filePath("Ledger.rtf");
    salesReport(4)->exportTo(Report::Format::Rtf, path);
    const QString rtf = QString::fromLatin1(folder.readFile("Ledger.rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("\\trowd")); // the rows are a real table
    QVERIFY(rtf.contains("\\fldinst PAGE}") && rtf.contains("\\fldinst NUMPAGES}"));
    const QString text = rtfText(rtf);
    QVERIFY2(text.contains("Blue Lotus & Sons Sale Report from 05/03/2024"), qPrintable(text));
    QVERIFY(text.contains("Bill 101 1000.25 2000.5"));
    QVERIFY(text.contains("Day total 2000.50 2 bills"));
    QVERIFY(text.contains("Grand total 4,001.00"));
    QCOMPARE(rtf.count("\\row"), 6); // four bills and two day totals
}

void TestReportEngine::unknownPrinterIsRefused()
{
    TestFolder folder;
    auto report = salesReport(2);
    const QString before = report->printerName();
    try {
        ReportPrinter::select(*report, "winspool", "No Such Printer 42", "Ne00:");
        QFAIL("an unknown printer must be refused");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), int(ReportError::UnknownPrinter));
        QVERIFY(error.description().contains("No Such Printer 42"));
    }
    // A layout naming a printer this computer lacks does not print elsewhere either.
    auto named = Report::fromText("[page]\nprinter = Back Office\n[detail]\n${billno}\n");
    named->setData(salesRows(1));
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportPrinter::print(*named));
    ReportPrinter::select(*report, "", "", ""); // an empty name keeps the layout's own printer
    QCOMPARE(report->printerName(), before);
}

void TestReportEngine::printerSettingsRoundTripThroughTheIniFile()
{
    TestFolder folder;
    auto report = salesReport(1);
    WriteIniValue("Printer", "Paper", "11");
    WriteIniValue("Printer", "Orient", "2");
    ReportPrinterSettings::apply(*report);
    QCOMPARE(report->paperSize(), 11);
    QCOMPARE(report->orientation(), 2);
    ReportPrinterSettings::save(*report);
    QCOMPARE(ReadIniValue("Printer", "Paper"), QStringLiteral("11"));
    QCOMPARE(ReadIniValue("Printer", "Orient"), QStringLiteral("2"));
    report->setPaperSize(256);
    QCOMPARE(report->paperSize(), 256);
    WriteIniValue("Printer", "Paper", "999");
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportPrinterSettings::apply(*report));
}

void TestReportEngine::mailHandsTheFileToXdgEmail()
{
    TestFolder folder;
    QDir(folder.path()).mkdir("bin");
    const QString record = folder.filePath("arguments.txt");
    folder.writeFile("bin/xdg-email",
                     QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n")
                         .arg(record)
                         .toUtf8());
    QFile::setPermissions(folder.filePath("bin/xdg-email"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", folder.filePath("bin").toUtf8() + ':' + oldPath);

    const QString attachment = folder.filePath("Ledger.rtf");
    salesReport(2)->mail(Report::Format::Rtf,
                         attachment,
                         {"owner@example.com; -accounts@example.com",
                          "cc@example.com",
                          "Daily sale",
                          "Today's sale"});
    // An address starting with "-" stays the value of its option, never an option of its own.
    QStringList expected = {"--to",
                            "owner@example.com",
                            "--to",
                            "-accounts@example.com",
                            "--cc",
                            "cc@example.com",
                            "--subject",
                            "Daily sale",
                            "--body",
                            "Today's sale",
                            "--attach",
                            attachment};
    QCOMPARE(QString::fromUtf8(folder.readFile("arguments.txt")).split('\n', Qt::SkipEmptyParts),
             expected);
    QVERIFY(QFile::exists(attachment)); // the mail program reads it after we return

    qputenv("PATH", folder.filePath("nowhere").toUtf8());
    try {
        salesReport(2)->mail(Report::Format::Pdf,
                             folder.filePath("Ledger.pdf"),
                             {"a@b.c", {}, {}, {}});
        QFAIL("mail without xdg-email must fail");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), int(ReportError::MailUnavailable));
    }
    qputenv("PATH", oldPath);
}

// The counter shows 166.00 for 166.50 + 7.91 - 8.32 = 166.09: the bill prints the figures the
// billing library gives it, and its printed lines add up to the amount charged.
void TestReportEngine::billTotalIsTheCountersWithItsRoundOff()
{
    const std::shared_ptr<MemoryRows> sample = sampleBill();
    QStringList columns;
    for (int column = 0; column < sample->columnCount(); ++column)
        columns << sample->columnName(column);
    auto rows = std::make_shared<MemoryRows>(columns);
    const auto line = [&](double amount1, double stax, double disc) {
        QVariantList row;
        for (int column = 0; column < sample->columnCount(); ++column)
            row << sample->value(0, column);
        row[columns.indexOf("amount1")] = amount1;
        row[columns.indexOf("stax")] = stax;
        row[columns.indexOf("disc")] = disc;
        row[columns.indexOf("addamt")] = 0.0;
        const QList<std::pair<const char *, double>> figures = {{"BillGross", 166.5},
                                                                {"BillTax", 7.91},
                                                                {"BillDiscount", 8.32},
                                                                {"BillAddOn", 0.0},
                                                                {"BillRoundOff", -0.09},
                                                                {"BillCharged", 166.0}};
        for (const auto &[name, value] : figures)
            row[columns.indexOf(name)] = value;
        rows->append(row);
    };
    line(100.25, 4.7625, 5.01);
    line(66.25, 3.1475, 3.3125);
    TestFolder folder;
    auto report = Report::open(layoutPath("Bill.rpt"));
    report->discardSavedData();
    report->setData(rows);
    const QString pdf = folder.filePath("bill.pdf");
    report->exportTo(Report::Format::Pdf, pdf);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Gross 166.50") && text.contains("Tax 7.91"), qPrintable(text));
    QVERIFY(text.contains("Discount 10.00 % 8.32"));
    QVERIFY(text.contains("Round off -0.09"));
    QVERIFY(text.contains("Total 166.00"));
}

void TestReportEngine::billLayoutPrintsTheBill_data()
{
    QTest::addColumn<int>("paper");
    QTest::addRow("receipt roll") << 0;
    QTest::addRow("A4") << 9;
}

void TestReportEngine::billLayoutPrintsTheBill()
{
    QFETCH(int, paper);
    TestFolder folder;
    auto report = Report::open(layoutPath("Bill.rpt"));
    report->discardSavedData();
    report->setData(sampleBill());
    if (paper)
        report->setPaperSize(paper);
    const QString pdf = folder.filePath("bill.pdf");
    report->setPrintToFile(pdf);
    ReportPrinter::print(*report);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Hotel Blue Lotus"), qPrintable(text));
    QVERIFY(text.contains("Bill No. 4711"));
    QVERIFY(text.contains("Date 05/03/2024"));
    QVERIFY(text.contains("Time 19:45"));
    QVERIFY2(text.contains("Masala Dosa 2 60.00 120.00"), qPrintable(text));
    QVERIFY2(text.contains("Filter Coffee 3 25.00 75.00"), qPrintable(text));
    QVERIFY(text.contains("Filter Coffee 1 30.00 30.00"));
    QVERIFY(text.contains("Tax 11.25"));
    QVERIFY2(text.contains("KOT 17"), qPrintable(text));
    QVERIFY(!text.contains("Customer")); // a cash bill has no customer block
    QVERIFY(text.contains("Round off 0.25"));
    QVERIFY(text.contains("Total " + sampleBillTotal()));

    // Mailed as rich text, a bill on a roll gets pages a word processor can show.
    report->exportTo(Report::Format::Rtf, folder.filePath("bill.rtf"));
    const QString rtf = QString::fromLatin1(folder.readFile("bill.rtf"));
    QVERIFY(rtf.contains(paper ? "\\paperw11906\\paperh16838" : "\\paperw4535\\paperh16838"));
    QVERIFY(rtfText(rtf).contains("Total " + sampleBillTotal()));
}

void TestReportEngine::receiptLayoutListsItsLines()
{
    TestFolder folder;
    auto rows = std::make_shared<MemoryRows>(QStringList{"rcode",
                                                         "rcptno",
                                                         "rcptdt",
                                                         "rcpttm",
                                                         "regno",
                                                         "cuname",
                                                         "cname",
                                                         "amount",
                                                         "remark",
                                                         "debtor",
                                                         "billno",
                                                         "xregno",
                                                         "rcptamount"});
    for (int line = 0; line < 3; ++line)
        rows->append({7,
                      "",
                      "2024-03-06",
                      "10:15:00",
                      0,
                      "CASH",
                      "",
                      300.0,
                      "March",
                      "Ravi Menon",
                      201 + line,
                      201 + line,
                      100.0});
    auto report = Report::open(layoutPath("RcptMulti.rpt"));
    report->setData(rows);
    report->setText("CompanyName", "Hotel Blue Lotus");
    const QString pdf = folder.filePath("receipt.pdf");
    report->exportTo(Report::Format::Pdf, pdf);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("Received from Ravi Menon"), qPrintable(text));
    QCOMPARE(text.count("Ravi Menon"), 1); // the header's fields once
    QVERIFY(text.contains("201 201 100.00") && text.contains("203 203 100.00"));
    QVERIFY(text.contains("Total 300.00"));
}

void TestReportEngine::printsToTheCupsPdfQueue()
{
    const QString queue = qEnvironmentVariable("ORVAN_CUPS_QUEUE");
    const QString output = qEnvironmentVariable("ORVAN_CUPS_OUTPUT");
    if (queue.isEmpty() || output.isEmpty()) {
        // CI installs and starts CUPS itself: there a missing queue is a fault, not a skip.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("No CUPS-PDF queue although CI sets one up (scripts/cups-pdf.sh)");
        QSKIP(
            "No CUPS-PDF queue (ORVAN_CUPS_QUEUE, ORVAN_CUPS_OUTPUT): scripts/test.sh sets one up");
    }
    TestFolder folder;
    const QDir outputDir(output);
    const QStringList before = outputDir.entryList({"*.pdf"}, QDir::Files);
    auto report = Report::open(layoutPath("Bill.rpt"));
    report->setData(sampleBill(8642));
    ReportPrinter::select(*report, QString(), queue, QString());
    QCOMPARE(report->printerName(), queue);
    ReportPrinter::print(*report);

    QString printed;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &name : outputDir.entryList({"*.pdf"}, QDir::Files, QDir::Time)) {
                if (!before.contains(name)) {
                    printed = squeezed(pdfText(outputDir.filePath(name)));
                    return printed.contains("Total");
                }
            }
            return false;
        }(),
        60000);
    QVERIFY2(printed.contains("Bill No. 8642"), qPrintable(printed));
    QVERIFY(printed.contains("Masala Dosa") && printed.contains("Filter Coffee"));
    QVERIFY(printed.contains("Total " + sampleBillTotal()));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    TestReportEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reportengine.moc"

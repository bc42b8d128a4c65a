/*
 * Builds reports from layout text or from TabularLayout column lists and feeds them rows from
 * MemoryRows. It then exports them to PDF or RTF, or paints pages straight onto an image, and
 * checks the result as extracted text, placed words, raw file bytes or pixels. The ledger helper
 * makes numbered bills whose amounts are also kept as whole hundredths, so every page value can be
 * recomputed from the bill numbers found on that page. pagesOf and captured turn extracted PDF
 * text into pages and single captured values. Tests that write files keep them in their own
 * TestFolder.
 */
#include "MemoryRows.h"
#include "PdfText.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportPages.h"
#include "TabularLayout.h"
#include "TestFolder.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTest>

// Reports of many pages laid out band by band, read back from the PDF as a person would read
// them.
class TestReportPages : public QObject
{
    Q_OBJECT
private slots:
    void everyRowOnceWithPageValues();
    void pagesAreCountedAsAskedFor();
    // QtTest calls this first and runs awkwardLayoutsPrintSensibly once for each row it adds.
    void awkwardLayoutsPrintSensibly_data();
    void awkwardLayoutsPrintSensibly();
    void aReportBuiltFromItsColumns();
    void cellsAndPicturesReachRichText();
    void aRuleUnderATableWithAnEmptyCell();
};

namespace {

// Bills over days of one to seven bills each, so that some day starts at the foot of a page.
const char *LedgerLayout = R"([page]
paper = A5
margins = 10
font = DejaVu Sans, 9

[page header columns]
row rule=below
* | left | Bills ${first(billno)} to ${last(billno)}
* | right | Brought forward ${broughtforward(amount):#0.00}

[group header bdate columns]
row
* | left | Day ${bdate:dd/MM/yyyy} | bold

[detail columns]
30mm | left | Bill ${billno}
* | right | ${amount:#0.00}

[group footer bdate columns]
row rule=above
* | left | Day total
* | right | ${sum(amount):#0.00}

[report footer columns]
* | left | Grand total
* | right | ${sum(amount):#0.00}

[page footer columns]
row rule=above
* | left | Page sum ${sum(amount):#0.00}
* | left | Carried forward ${carriedforward(amount):#0.00}
* | right | Page ${PageNumber} of ${PageCount}
)";

// One generated data set: the rows the report reads, plus the same amounts as exact integers, so
// expected sums are built without floating-point rounding.
struct Ledger
{
    std::shared_ptr<MemoryRows> rows;
    QList<qint64> amounts; // in hundredths, by row
};

// Makes count bills numbered from 1000. The day moves on each time the countdown left reaches
// zero, and the next countdown is 1 + index % 7. Traced, index 0 opens a day of one bill, index 1
// a day of two and index 3 a day of four. Index 7 starts the cycle again, so days hold 1, 2 and 4
// bills in turn.
Ledger ledger(int count)
{
    Ledger made;
    made.rows = std::make_shared<MemoryRows>(QStringList{"billno", "bdate", "amount"});
    QDate day(2024, 1, 1);
    // Starting at 1 makes the very first row step the day forward, so the first bill is dated one
    // day after the starting date.
    int left = 1;
    for (int index = 0; index < count; ++index) {
        if (--left == 0) {
            day = day.addDays(1);
            left = 1 + index % 7;
        }
        // Amounts stay within 10.00 to 59.99: index 0 gives 1000 (10.00) and index 1 gives 1037
        // (10.37). The report receives a double, while the test keeps the integer.
        const qint64 hundredths = 1000 + (index * 37) % 5000;
        made.amounts << hundredths;
        made.rows->append({1000 + index, day.toString(Qt::ISODate), hundredths / 100.0});
    }
    return made;
}

// Two decimals, as the layout's #0.00 format prints amounts; 1037 becomes 10.37.
QString money(qint64 hundredths)
{
    return QString::number(hundredths / 100.0, 'f', 2);
}

// Splits the extracted text at form feeds, one piece per page. A form feed after the last page
// leaves a blank piece, which is dropped so the list size matches the page count the report
// prints.
QStringList pagesOf(const QString &pdf)
{
    QStringList pages = pdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Returns the first capture group of the first match, or an empty string when the pattern does not
// match; callers treat empty as not found.
QString captured(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

} // namespace

// Exports 400 ledger rows and checks each page against values recomputed from the bills found on
// it: its page number, page sum, brought-forward and carried-forward totals, and the first and
// last bill named in its header.
void TestReportPages::everyRowOnceWithPageValues()
{
    TestFolder folder;
    const Ledger data = ledger(400);
    auto report = Report::fromText(QString::fromUtf8(LedgerLayout), "Ledger.rpt");
    report->setData(data.rows);
    const QString pdf = folder.filePath("ledger.pdf");
    report->exportTo(Report::Format::Pdf, pdf);

    const QStringList pages = pagesOf(pdf);
    // The break checks below need several page breaks; on failure the page count is printed.
    QVERIFY2(pages.size() > 5, qPrintable(QString::number(pages.size())));
    QList<int> printed;
    // Running total of every earlier page. It must appear as Brought forward on this page and,
    // with this page's sum added, as Carried forward.
    qint64 carried = 0;
    // Largest number of Day and Bill lines on any page, taken as what a full page holds.
    int fullest = 0;
    bool headerMoved = false;
    QList<std::pair<int, bool>> shortPages;
    for (int index = 0; index < pages.size(); ++index) {
        // lines keeps the line structure for finding bills and headings; page is the squeezed
        // whole, used for header and footer patterns.
        const QStringList lines = pages[index].split(u'\n', Qt::SkipEmptyParts);
        const QString page = squeezed(pages[index]);
        QList<int> bills;
        for (const QString &line : lines) {
            const QString bill = captured(line, R"(^\s*Bill (\d+))");
            if (!bill.isEmpty())
                bills << bill.toInt();
        }
        qint64 pageSum = 0;
        for (int bill : bills)
            pageSum += data.amounts[bill - 1000];
        QVERIFY2(page.contains(QString("Page %1 of %2").arg(index + 1).arg(pages.size())),
                 qPrintable(page));
        QCOMPARE(captured(page, "Page sum ([\\d.]+)"), money(pageSum));
        QCOMPARE(captured(page, "Brought forward ([\\d.]+)"), money(carried));
        carried += pageSum;
        QCOMPARE(captured(page, "Carried forward ([\\d.]+)"), money(carried));
        // The header's bill range is only checked when the page has bill lines to compare it with.
        if (!bills.isEmpty()) {
            QCOMPARE(captured(page, "Bills (\\d+) to"), QString::number(bills.first()));
            QCOMPARE(captured(page, "to (\\d+) Brought"), QString::number(bills.last()));
        }
        printed << bills;
        // A day's heading never stands alone at the foot of a page: when it would, the page
        // ends short and the next one starts with it.
        const int lastDay = int(lines.lastIndexOf(QRegularExpression(R"(^\s*Day \d\d/)")));
        const int lastBill = int(lines.lastIndexOf(QRegularExpression(R"(^\s*Bill \d+)")));
        // lastDay is -1 when the page has no day heading; otherwise at least one bill must follow
        // the last heading on the same page.
        QVERIFY2(lastDay < 0 || lastDay < lastBill, qPrintable(pages[index]));
        const int body = int(lines.filter(QRegularExpression(R"(^\s*(Day|Bill) )")).size());
        // True when the next page's text, right after its brought-forward value, opens with a day
        // heading.
        const bool nextStartsADay = index + 1 < pages.size()
                                    && squeezed(pages[index + 1])
                                           .contains(QRegularExpression(
                                               R"(Brought forward [\d.]+ Day )"));
        shortPages << std::pair(body, nextStartsADay);
        fullest = qMax(fullest, body);
    }
    // A moved heading shows as a page shorter than the fullest one whose next page opens with a
    // day. At least one such page must exist for the data to exercise that case.
    for (const auto &[body, nextStartsADay] : shortPages)
        headerMoved = headerMoved || (body < fullest && nextStartsADay);
    QList<int> expected;
    for (int index = 0; index < 400; ++index)
        expected << 1000 + index;
    QCOMPARE(printed, expected); // every row once, in order, none lost or doubled at a break
    QVERIFY2(headerMoved, "no day started at the foot of a page: the data no longer tests that");
    qint64 total = 0;
    for (qint64 amount : data.amounts)
        total += amount;
    // The grand total on the last page must equal the sum of all 400 exact amounts.
    QVERIFY(squeezed(pages.last()).contains("Grand total " + money(total)));
}

// Counts 3000 rows on demand. countTo(0) leaves only the first page known, painting page index 40
// (the 41st page) counts exactly up to it, and countTo(-1) counts through to the end.
void TestReportPages::pagesAreCountedAsAskedFor()
{
    auto report = Report::fromText(QString::fromUtf8(LedgerLayout), "Ledger.rpt");
    report->setData(ledger(3000).rows);
    auto pages = report->pages();
    pages->countTo(0);
    QCOMPARE(pages->pageCount(), 1); // the first page is known before the others are counted
    QVERIFY(!pages->isCounted());
    QImage screen(600, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    // Scales the page down to the small image; only the page counts are checked afterwards.
    painter.scale(0.08, 0.08);
    pages->paintPage(painter, 40); // a page far on is counted up to when it is asked for
    QCOMPARE(pages->pageCount(), 41);
    pages->countTo(-1);
    QVERIFY(pages->isCounted());
    QVERIFY(pages->pageCount() > 100);
}

// Each row gives a layout text, how many identical rows to feed it, and pieces of text that must
// appear in the squeezed PDF text.
void TestReportPages::awkwardLayoutsPrintSensibly_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    // Shared page section: A5 paper with 10 mm margins. Each row appends its own bands after it.
    const QString page = "[page]\npaper = A5\nmargins = 10\nfont = DejaVu Sans, 9\n";
    // Narrowed to the page, their texts wrapping: nothing cut off.
    QTest::addRow("cells wider than the page")
        << page
               + "[detail columns]\n100mm | left | Bill ${billno}\n100mm | left | ${cuname}\n"
                 "100mm | right | ${amount:#0.00}\n"
        << 3
        << QStringList{
               "Bill 1000 A customer with a name 12.50 far too long for its cell Bill 1001"};
    // Date, number and time formats applied to fields they do not fit; the expected piece shows
    // the first two applied to text printing the value unchanged.
    QTest::addRow("formats that do not apply")
        << page + "[detail columns]\n* | left | ${cuname:dd/MM/yyyy}/${cuname:#0.00}/${billno:HH:mm}\n"
        << 1 << QStringList{"A customer with a name far too long for its cell/A customer"};
    // 2500 repeated words overflow one page. Expecting both ends of the text and footers reading
    // Page 1 and Page 3 means the band runs over at least three pages.
    QTest::addRow("an HTML band taller than a page")
        << page + "[detail]\n<p>Start " + QString("word ").repeated(2500)
               + "end</p>\n"
                 "[page footer]\n<p>Page ${PageNumber} of ${PageCount}</p>\n"
        << 1 << QStringList{"Start word", "word end", "Page 1 of", "Page 3 of"};
    // The same overflow as the HTML band, this time inside a single table cell.
    QTest::addRow("a cell taller than a page")
        << page + "[detail columns]\n* | left | Start " + QString("word ").repeated(2500) + "end\n"
        << 1 << QStringList{"Start word", "word end"};
    // Drawn narrower to fit the page rather than past its edge.
    QTest::addRow("an HTML line that may not wrap")
        << page + "[detail]\n<p style=\"white-space:nowrap\">${cuname} and ${cuname}</p>\n"
        << 2 << QStringList{"A customer with a name far too long for its cell and A customer"};
    QTest::addRow("preformatted HTML")
        << page + "[detail]\n<pre>${billno} ${cuname} ${cuname}</pre>\n"
        << 1 << QStringList{"1000 A customer with a name far too long for its cell A customer"};
    // Cell widths of 700 and 300 go past the page. Only the amount is required in the text; the
    // off-page check in the test covers the rest.
    QTest::addRow("an HTML table of fixed widths wider than the page")
        << page
               + "[detail]\n<table border=\"1\"><tr><td width=\"700\">${cuname}</td>"
                 "<td width=\"300\" align=\"right\">${amount:#0.00}</td></tr></table>\n"
        << 2 << QStringList{"12.50"};
    // No margins are set. 600 rows in a 40-point font must still show the first and last bill and
    // the slash of the small footer.
    QTest::addRow("many rows on a small page in a large font")
        << "[page]\npaper = A5\nfont = DejaVu Sans, 40\n[detail columns]\n* | left | "
           "${billno}\n[page footer columns]\n* | right | ${PageNumber}/${PageCount} | size=8\n"
        << 600 << QStringList{"1000", "1599", "/"};
}

// Feeds rows that all share the same over-long customer name and amount 12.5, and exports them to
// PDF. It checks that each expected piece is present, then that no word lies beyond the margins.
void TestReportPages::awkwardLayoutsPrintSensibly()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    TestFolder folder;
    auto data = std::make_shared<MemoryRows>(QStringList{"billno", "cuname", "amount"});
    for (int index = 0; index < rows; ++index)
        data->append({1000 + index, "A customer with a name far too long for its cell", 12.5});
    auto report = Report::fromText(layout, "Awkward.rpt");
    report->setData(data);
    const QString pdf = folder.filePath("awkward.pdf");
    report->exportTo(Report::Format::Pdf, pdf);
    const QString text = squeezed(pdfText(pdf));
    for (const QString &piece : expected)
        QVERIFY2(text.contains(piece), qPrintable(piece + " not in: " + text.left(600)));
    // Margins are in millimetres and the conversion gives points: 10 mm × 72 / 25.4 is about 28.35
    // points.
    const QString off = pdfWordOffThePage(pdfWords(pdf), report->layout().margins * 72 / 25.4);
    QVERIFY2(off.isEmpty(), qPrintable("off the page: " + off));
}

// Builds a report from a TabularLayout: landscape A4, three captioned columns, a total on amount
// and a group on bdate. Then it checks the heading and page numbering repeated on every page, and
// the contents of the first group.
void TestReportPages::aReportBuiltFromItsColumns()
{
    TestFolder folder;
    TabularLayout daily("DailySale.rpt");
    daily.setPaper("A4", QPageLayout::Landscape);
    daily.addColumn(
        {.field = "billno", .caption = "Bill No.", .width = 20, .alignment = Qt::AlignRight});
    daily.addColumn({.field = "bdate", .caption = "Date", .width = 25, .format = "dd/MM/yyyy"});
    daily.addColumn({.field = "amount",
                     .caption = "Bill Amount",
                     .width = 30,
                     .alignment = Qt::AlignRight,
                     .format = "######0.00",
                     .total = true});
    daily.addGroup(
        {.field = "bdate", .heading = "Day ${bdate:dd/MM/yyyy}", .totalCaption = "Day total"});
    auto report = daily.report();
    report->setData(ledger(120).rows);
    report->setText("CompanyName", "Hotel Blue Lotus");
    report->setText("Heading", "Daily Sale Report from 02/01/2024 to 31/01/2024");
    const QString pdf = folder.filePath("daily.pdf");
    report->exportTo(Report::Format::Pdf, pdf);
    const QStringList pages = pagesOf(pdf);
    // 120 rows must break at least once, so the per-page heading check covers a second page.
    QVERIFY(pages.size() >= 2);
    for (int index = 0; index < pages.size(); ++index) {
        const QString page = squeezed(pages[index]);
        // The two texts set on the report, then the column captions in column order, open every
        // page.
        QVERIFY2(page.startsWith("Hotel Blue Lotus Daily Sale Report from 02/01/2024 to "
                                 "31/01/2024 Bill No. Date Bill Amount"),
                 qPrintable(page.left(200)));
        QVERIFY(page.contains(QString("Page %1 of %2").arg(index + 1).arg(pages.size())));
    }
    const QString all = squeezed(pdfText(pdf));
    // Traced through ledger, the first day holds only bill 1000 of 10.00. So its heading, that one
    // row and a day total of 10.00 follow one another.
    QVERIFY(all.contains("Day 02/01/2024 1000 02/01/2024 10.00 Day total 10.00"));
    // A total amount followed by a dd/MM/yyyy date must appear somewhere in the text.
    QVERIFY(all.contains(QRegularExpression("Total [\\d.]+ \\d\\d/\\d\\d/\\d{4}")));
}

// Puts a picture slot named Chart above two columns and fills it first from an image, then from a
// QPicture. It checks that the PDF and RTF exports carry the picture, the rows and the page
// fields.
void TestReportPages::cellsAndPicturesReachRichText()
{
    TestFolder folder;
    TabularLayout chart("DateChart.rpt");
    chart.addPicture("Chart", 60);
    chart.addColumn({.field = "bdate", .caption = "Date", .width = 40, .format = "dd/MM/yyyy"});
    chart.addColumn({.field = "amount",
                     .caption = "Sale",
                     .alignment = Qt::AlignRight,
                     .format = "######0.00",
                     .total = true});
    auto report = chart.report();
    report->setData(ledger(5).rows);
    // A plain filled image with no text in it, so only an embedded image object can show it
    // reached the PDF.
    QImage drawn(400, 200, QImage::Format_RGB32);
    drawn.fill(Qt::darkBlue);
    report->setPicture("Chart", drawn);

    const QString pdf = folder.filePath("chart.pdf");
    report->exportTo(Report::Format::Pdf, pdf);
    // The raw PDF bytes are searched for an image object, which shows the picture was embedded.
    QVERIFY(folder.readFile("chart.pdf").contains("/Subtype /Image"));
    QVERIFY(squeezed(pdfText(pdf)).contains("02/01/2024 10.00"));

    report->exportTo(Report::Format::Rtf, folder.filePath("chart.rtf"));
    const QString rtf = QString::fromLatin1(folder.readFile("chart.rtf"));
    // pngblip marks a PNG picture inside RTF; the PAGE and NUMPAGES fields leave page numbering to
    // the program that opens the file.
    QVERIFY(rtf.contains("\\pngblip"));
    QVERIFY(rtf.contains("02/01/2024"));
    QVERIFY(rtf.contains("\\fldinst PAGE}") && rtf.contains("\\fldinst NUMPAGES}"));
    // three rows in the page header and one in its footer; the picture, five bills and the
    // totals in the body
    QCOMPARE(rtf.count("\\row\n"), 11);

    // A chart drawn as a picture stays drawing and text in the PDF, at its place on the page.
    QPicture chartDrawing;
    // Replaces the image with a drawing of a rectangle and centred text; exporting again
    // overwrites chart.pdf.
    QPainter painter(&chartDrawing);
    painter.drawRect(0, 0, 400, 200);
    painter.drawText(QRectF(0, 0, 400, 200), Qt::AlignCenter, "Sales by day");
    painter.end();
    report->setPicture("Chart", chartDrawing);
    report->exportTo(Report::Format::Pdf, pdf);
    // The drawing's text lies between the column captions and the first row, which places the
    // picture where it belongs in the page order.
    QVERIFY2(squeezed(pdfText(pdf)).contains("Date Sale Sales by day 02/01/2024 10.00"),
             qPrintable(squeezed(pdfText(pdf))));
}

// A QGuiApplication must exist before any text is laid out or painted.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestReportPages test;
    return QTest::qExec(&test, argc, argv);
}
// A value that leaves a table's last cell empty (a bill without a KOT number) must not move the
// rule under the table: it spans the text's width as it does when the cell has text.
void TestReportPages::aRuleUnderATableWithAnEmptyCell()
{
    // The report header holds a full-width two-cell table whose right cell is kot, a guest
    // paragraph without margins, a horizontal rule and a closing paragraph.
    auto report = Report::fromText("[page]\npaper = A5\nmargins = 10\nfont = DejaVu Sans, 9\n"
                                   "[report header]\n<table width=\"100%\"><tr><td>Persons 3</td>"
                                   "<td align=\"right\">${kot}</td></tr></table>\n"
                                   "<p style=\"margin-top:0px; margin-bottom:0px\">${guest}</p>\n"
                                   "<hr>\n<p>Items</p>\n",
                                   "Rule.rpt");
    // One row with both values empty, the case in which the rule must keep its width.
    report->setData(std::make_shared<MemoryRows>(QStringList{"kot", "guest"},
                                                 QList<QVariantList>{{QString(), QString()}}));
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(0.08, 0.08);
    // Painted straight onto the image without exporting; page index 0 is the first page.
    report->pages()->paintPage(painter, 0);
    painter.end();
    int longestRule = 0;
    // Finds, over all pixel rows, the longest unbroken run of non-white pixels. Text breaks into
    // short runs between glyphs, so only a drawn line reaches hundreds of pixels.
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            // Grey below 250 counts as ink, which allows for the rule's antialiased edges.
            run = qGray(page.pixel(x, y)) < 250 ? run + 1 : 0;
            longestRule = qMax(longestRule, run);
        }
    }
    // A5 is about 560 pixels wide here, 485 of them between the margins.
    QVERIFY2(longestRule > 400, qPrintable(QString::number(longestRule)));
}

#include "tst_reportpages.moc"

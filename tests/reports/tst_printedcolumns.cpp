#include "MemoryRows.h"
#include "PdfText.h"
#include "Report.h"
#include "ReportBuild.h"
#include "ReportDefinition.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "ReportRowSet.h"
#include "ReportsFixture.h"

#include <QTest>

#include <algorithm>

namespace {

// Points: a heading and the values under it are drawn from the same edge of their cell.
constexpr qreal EdgeTolerance = 1.0;
// Words of one cell are a blank apart (2.5 points at 8 points); cells at least their two
// paddings (4.5 points).
constexpr qreal CellGap = 3.5;
constexpr qreal PointsPerMillimetre = 72 / 25.4;

using Word = PdfWord;
using Line = QList<Word>;

// The page's words in lines, top down, each line left to right.
QList<Line> linesOf(QList<Word> words)
{
    std::ranges::sort(words, {}, [](const Word &word) { return word.box.top(); });
    QList<Line> lines;
    for (const Word &word : words) {
        if (lines.isEmpty() || word.box.top() - lines.last().first().box.top() > 1)
            lines.append(Line());
        lines.last().append(word);
    }
    for (Line &line : lines)
        std::ranges::sort(line, {}, [](const Word &word) { return word.box.left(); });
    return lines;
}

// A line's words joined into the texts of its cells.
QList<Word> cellTexts(const Line &line)
{
    QList<Word> cells;
    for (const Word &word : line) {
        if (!cells.isEmpty() && word.box.left() - cells.last().box.right() < CellGap) {
            cells.last().box |= word.box;
            cells.last().text += u' ' + word.text;
        } else {
            cells.append(word);
        }
    }
    return cells;
}

struct Column
{
    QString caption;
    Qt::Alignment alignment;
    qreal edge = 0; // where the caption starts (left) or ends (right), in points
};

// The captions are the page header's last row of cells. A caption too long for its cell wraps
// under its first words, so the first words of all of them stand on one line: the first that
// holds them in order.
int findCaptions(const QList<Line> &lines, QList<Column> &columns)
{
    for (int at = 0; at < lines.size(); ++at) {
        const Line &line = lines[at];
        int word = 0;
        bool all = true;
        for (Column &column : columns) {
            const QStringList captionWords = column.caption.split(u' ');
            while (word < line.size() && line[word].text != captionWords.first())
                ++word;
            if (word == line.size()) {
                all = false;
                break;
            }
            column.edge = column.alignment & Qt::AlignRight ? line[word].box.right()
                                                            : line[word].box.left();
            // The rest of the caption's words on this line, a blank apart.
            for (int next = 1; next < captionWords.size() && word + 1 < line.size()
                               && line[word + 1].text == captionWords[next]
                               && line[word + 1].box.left() - line[word].box.right() < CellGap;
                 ++next) {
                ++word;
                if (column.alignment & Qt::AlignRight)
                    column.edge = line[word].box.right();
            }
            ++word;
        }
        if (all)
            return at;
    }
    return -1;
}

// The column a cell's text stands in: the one whose caption starts where it starts (left
// aligned) or ends where it ends (right aligned); -1 when there is none.
int columnOf(const Word &cell, const QList<Column> &columns)
{
    for (int index = 0; index < columns.size(); ++index) {
        const Column &column = columns[index];
        const qreal edge = column.alignment & Qt::AlignRight ? cell.box.right() : cell.box.left();
        if (std::abs(edge - column.edge) <= EdgeTolerance)
            return index;
    }
    return -1;
}

QString describe(const Word &cell)
{
    return QStringLiteral("\"%1\" at %2..%3, %4")
        .arg(cell.text)
        .arg(cell.box.left(), 0, 'f', 1)
        .arg(cell.box.right(), 0, 'f', 1)
        .arg(cell.box.top(), 0, 'f', 1);
}

const QStringList NameFields{"cuname", "iname", "gname", "user"};
const QString LongName = QStringLiteral(
    "Sri Venkateswara Hospitality & Catering Services (Private) Limited, Koramangala");
constexpr int AwkwardRows = 2;

// The report's own rows with awkward ones after them, made from its first: a name far too long
// for its column, amounts of many digits, and negative ones.
std::shared_ptr<MemoryRows> withAwkwardRows(const ReportRowSet &rows)
{
    static const QStringList amounts{"totamt",
                                     "ntaxamt",
                                     "taxamount",
                                     "tottax",
                                     "totdisc",
                                     "totaddamt",
                                     "roundoff",
                                     "netamt",
                                     "totcredit",
                                     "amount",
                                     "qty",
                                     "totqty",
                                     "countinv"};
    const auto rowAt = [&rows](int row) {
        QVariantList values;
        for (int column = 0; column < rows.columnCount(); ++column)
            values << rows.value(row, column);
        return values;
    };
    auto awkward = std::make_shared<MemoryRows>(rows.columnNames());
    for (int row = 0; row < rows.rowCount(); ++row)
        awkward->append(rowAt(row));
    for (const double amount : {123456789.25, -98765.43}) {
        QVariantList row = rowAt(0);
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QString name = rows.columnName(column).toLower();
            if (NameFields.contains(name))
                row[column] = LongName;
            else if (amounts.contains(name))
                row[column] = amount;
        }
        awkward->append(row);
    }
    return awkward;
}

} // namespace

// Every report layout that prints rows prints them in columns: each value stands under its
// caption, on the caption's edge, whatever the rows hold, and nothing runs off the page.
class TestPrintedColumns : public QObject
{
    Q_OBJECT
private slots:
    void valuesStandUnderTheirCaptions_data();
    void valuesStandUnderTheirCaptions();
};

void TestPrintedColumns::valuesStandUnderTheirCaptions_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("words");
    // Every layout of rows; the two charts print a picture, not columns.
    const QString period = QStringLiteral("from=01/03/2024 to=06/03/2024 ");
    QTest::addRow("crDailyRep") << "daily-sale" << period;
    QTest::addRow("crDiscRep") << "discount" << period;
    QTest::addRow("crTableBRep") << "table-bill" << period + "table=1";
    QTest::addRow("crDebtRep") << "debtor" << period;
    QTest::addRow("crOutsBills") << "outstanding" << period + "all-bills";
    QTest::addRow("crDailyModi") << "daily-sale-modified" << period;
    QTest::addRow("crTableRep") << "table-sale" << period;
    QTest::addRow("crItemRep") << "item-sale" << period;
    QTest::addRow("crDelDailyRep") << "deleted-modified" << period;
    QTest::addRow("crInvRep") << "invoice-prints" << period;
    QTest::addRow("crTableSum") << "table-summary" << period;
    QTest::addRow("crItemSum") << "item-summary" << period;
    QTest::addRow("crDateSum") << "date-summary" << period;
    QTest::addRow("crDaySum") << "day-summary" << period;
}

void TestPrintedColumns::valuesStandUnderTheirCaptions()
{
    QFETCH(QString, report);
    QFETCH(QString, words);
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    ReportsFixture fixture;
    const ReportDefinition &definition = ReportsFixture::report(report);
    QCOMPARE(QString(QTest::currentDataTag()) + ".rpt", definition.layoutFile);
    const ReportRequest request = ReportsFixture::request(definition, words);
    const std::shared_ptr<ReportRowSet> rows = ReportBuild::BuildReportQuery(fixture.db,
                                                                             definition,
                                                                             request);
    QVERIFY(rows->rowCount() > 0);
    std::shared_ptr<Report> printed = ReportDocument::openLayout(definition);
    ReportDocument::bind(*printed,
                         definition,
                         request,
                         withAwkwardRows(*rows),
                         QStringLiteral("Hotel Blue Lotus"));
    // A heading wider than any page, with a word longer than a line.
    printed->setText(QStringLiteral("Heading"),
                     definition.engineHeading(request)
                         + QStringLiteral(" for the counters Main Hall, Garden, Rooftop and "
                                          "Banquet, cash and credit bills alike, ")
                         + QStringLiteral("Koramangala").repeated(16));
    const QString pdf = fixture.filePath("printed.pdf");
    printed->exportTo(Report::Format::Pdf, pdf);

    const ReportLayout layout = ReportLayout::load(fixture.filePath(definition.layoutFile));
    QVERIFY2(layout.pageHeader.isCells() && layout.detail.isCells(),
             "the captions and rows are cells");
    QList<Column> columns;
    for (const ReportCell &cell : layout.pageHeader.rows.last().cells)
        columns.append({cell.text, cell.alignment});
    QList<int> valuesSeen(columns.size(), 0);

    const QList<PdfPage> pages = pdfWords(pdf);
    QVERIFY(!pages.isEmpty());
    const QString off = pdfWordOffThePage(pages, layout.margins * PointsPerMillimetre);
    QVERIFY2(off.isEmpty(), qPrintable("off the page: " + off));
    for (const PdfPage &page : pages) {
        const QList<Line> lines = linesOf(page.words);
        const int captions = findCaptions(lines, columns);
        QVERIFY2(captions >= 0, "the captions stand on one line");
        // Below the captions down to the page footer (its last line): values, totals, and the
        // captions' own second lines.
        for (int at = captions + 1; at < lines.size() - 1; ++at) {
            int previous = -1;
            for (const Word &cell : cellTexts(lines[at])) {
                const int column = columnOf(cell, columns);
                QVERIFY2(column > previous,
                         qPrintable("not under its own caption: " + describe(cell)));
                ++valuesSeen[column];
                previous = column;
            }
        }
    }
    for (int index = 0; index < columns.size(); ++index)
        QVERIFY2(valuesSeen[index] > 0, qPrintable("nothing under " + columns[index].caption));
    // The long names wrap within their cells, every word of them printed.
    int nameCells = 0;
    for (const ReportCell &cell : layout.detail.rows.first().cells) {
        for (const QString &field : NameFields)
            nameCells += cell.text.contains("${" + field, Qt::CaseInsensitive) ? 1 : 0;
    }
    int lastWords = 0;
    for (const PdfPage &page : pages)
        lastWords += int(std::ranges::count(page.words, QStringLiteral("Limited,"), &Word::text));
    QCOMPARE(lastWords, nameCells * AwkwardRows);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY2(text.contains("-98765.43"), qPrintable(text));
}

QTEST_MAIN(TestPrintedColumns)
#include "tst_printedcolumns.moc"

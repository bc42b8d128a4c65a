/*
 * Compares the report engine with a hand-written QPainter loop on the same synthetic rows for two
 * shipped layouts. run prints a Markdown table. Each figure comes from starting this program again
 * with --report-run; the child calls runOne, which prints one line of processor seconds, pages and
 * peak megabytes. measure keeps the median time of the repeats and the highest memory. Preview
 * lines time, by wall clock, the laying out and drawing of only the first page.
 */
#include "ReportBenchmark.h"

#include "MemoryRows.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportPages.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

#include <sys/resource.h>

namespace ReportBenchmark {
namespace {

// One printed column: the row field it reads, its header caption, and whether it is an amount,
// right-aligned with two decimals.
struct Column
{
    const char *field;
    const char *caption;
    qreal width; // millimetres; 0 shares what is left
    bool amount;
};

// The rows as the report's query gives them, the columns the layout prints, and the layout.
struct Kind
{
    const char *layout;
    QList<Column> columns;
    // Builds count rows of this layout's data.
    std::shared_ptr<MemoryRows> (*rows)(int count);
};

std::shared_ptr<MemoryRows> dailySale(int count)
{
    auto rows = std::make_shared<MemoryRows>(QStringList{"billno",
                                                         "bdate",
                                                         "btime",
                                                         "persons",
                                                         "tno",
                                                         "cuname",
                                                         "totamt",
                                                         "ntaxamt",
                                                         "taxamount",
                                                         "tottax",
                                                         "totdisc",
                                                         "totaddamt",
                                                         "roundoff",
                                                         "netamt",
                                                         "totcredit",
                                                         "ref1"});
    // The fixed seed gives every child process the same rows for a given count.
    QRandomGenerator random(2026);
    const QDate first(2025, 1, 1);
    const QStringList customers = {"Blue Bay Caterers",
                                   "Mr Rao",
                                   "Sea Breeze Travels",
                                   "Ravi Menon",
                                   "Hotel Staff Canteen"};
    for (int index = 0; index < count; ++index) {
        // Dates spread over a year in proportion to index: with 1000 rows, row 500 falls 182 days
        // in. qMax keeps a count of 0 from dividing by zero.
        const QDate date = first.addDays(index * 365 / qMax(1, count));
        // Times start at 11:00 and step 7 minutes, wrapping after 660 minutes: index 100 gives 700
        // % 660 = 40, so 11:40.
        const int minutes = 11 * 60 + (index * 7) % (11 * 60);
        const double taxable = random.bounded(40000) / 100.0 + 50;
        const double free = random.bounded(10000) / 100.0;
        // Tax is 5 per cent rounded to hundredths: taxable 123.45 gives qRound(617.25) = 617, so
        // 6.17.
        const double tax = qRound(taxable * 5) / 100.0;
        // Every ninth bill takes a 10 per cent discount, stored negative; every thirteenth takes a
        // 5 per cent add-on.
        const double discount = index % 9 == 0 ? -qRound(taxable * 10) / 100.0 : 0.0;
        const double addOn = index % 13 == 0 ? qRound(taxable * 5) / 100.0 : 0.0;
        const double net = taxable + free + tax + discount + addOn;
        // The bill amount is rounded to a whole number, and the round-off column holds total minus
        // net.
        const double total = std::round(net);
        // Every sixth bill is on credit: it names a customer and puts the total under credit, with
        // no cash.
        const bool credit = index % 6 == 0;
        rows->append({100000 + index,
                      date.toString(Qt::ISODate),
                      QStringLiteral("%1:%2:00")
                          .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                          .arg(minutes % 60, 2, 10, QLatin1Char('0')),
                      1 + index % 6,
                      QStringLiteral("T%1").arg(1 + index % 40),
                      credit ? customers[index % customers.size()] : QString(),
                      total,
                      free,
                      taxable,
                      tax,
                      discount,
                      addOn,
                      total - net,
                      credit ? 0.0 : total,
                      credit ? total : 0.0,
                      QString()});
    }
    return rows;
}

// One row a day from the first of January 2022.
std::shared_ptr<MemoryRows> dateSummary(int count)
{
    auto rows = std::make_shared<MemoryRows>(QStringList{"bdate",
                                                         "totamt",
                                                         "ntaxamt",
                                                         "taxamount",
                                                         "tottax",
                                                         "totdisc",
                                                         "roundoff",
                                                         "netamt",
                                                         "totcredit"});
    QRandomGenerator random(2026);
    const QDate first(2022, 1, 1);
    for (int index = 0; index < count; ++index) {
        // Day totals are larger than bills: taxable 5000 to 44999.99, with a 2 per cent discount
        // every day and a sixth of the total, rounded, on credit.
        const double taxable = random.bounded(4000000) / 100.0 + 5000;
        const double free = random.bounded(1000000) / 100.0;
        const double tax = qRound(taxable * 5) / 100.0;
        const double discount = -qRound(taxable * 2) / 100.0;
        const double total = std::round(taxable + free + tax + discount);
        const double credit = std::round(total / 6);
        rows->append({first.addDays(index).toString(Qt::ISODate),
                      total,
                      free,
                      taxable,
                      tax,
                      discount,
                      total - (taxable + free + tax + discount),
                      total - credit,
                      credit});
    }
    return rows;
}

// The shipped layouts measured, each with the columns it prints and the widths it gives them.
const Kind &kind(bool summary)
{
    // Built once on first call. A width of 0 (Particulars, Date) takes whatever the fixed widths
    // leave.
    static const Kind daily{"crDailyRep.rpt",
                            {{"billno", "Bill No.", 16, false},
                             {"bdate", "Date", 18, false},
                             {"btime", "Time", 15, false},
                             {"persons", "Persons", 12, false},
                             {"tno", "Table No.", 14, false},
                             {"cuname", "Particulars", 0, false},
                             {"totamt", "Bill Amount", 18, true},
                             {"ntaxamt", "Non-Taxable", 18, true},
                             {"taxamount", "Taxable", 18, true},
                             {"tottax", "Sales Tax", 16, true},
                             {"totdisc", "Discount", 16, true},
                             {"totaddamt", "Add.Amt.", 16, true},
                             {"roundoff", "Round Off", 14, true},
                             {"netamt", "Cash", 18, true},
                             {"totcredit", "Credit", 18, true}},
                            dailySale};
    static const Kind dates{"crDateSum.rpt",
                            {{"bdate", "Date", 0, false},
                             {"totamt", "Bill Amount", 30, true},
                             {"ntaxamt", "N. Tax.", 30, true},
                             {"taxamount", "Taxable", 30, true},
                             {"tottax", "Sales Tax", 30, true},
                             {"totdisc", "Disc.", 30, true},
                             {"roundoff", "Round Off", 30, true},
                             {"netamt", "Cash", 30, true},
                             {"totcredit", "Credit", 30, true}},
                            dateSummary};
    return summary ? dates : daily;
}

// The layout as the program ships it, from beside the program, filled as the report screen
// fills it.
std::shared_ptr<Report> shippedReport(const Kind &kind, int count)
{
    // The layout is read from the folder named by ORVAN_LAYOUT_FOLDER.
    auto report = Report::open(QStringLiteral(ORVAN_LAYOUT_FOLDER "/") + QLatin1String(kind.layout));
    report->setData(kind.rows(count));
    report->setText(QStringLiteral("CompanyName"), QStringLiteral("Hotel Blue Lotus"));
    // Both layouts get the same heading text, which the raw painter draws too.
    report->setText(QStringLiteral("Heading"),
                    QStringLiteral("Daily Sale Report from 01/01/2025 to 31/12/2025"));
    return report;
}

// What a programmer would write without an engine: the same cells with the same page, fonts
// and column widths, a header on every page and the page number at its foot.
int rawPainter(const QList<Column> &columns, const MemoryRows &rows, const QString &path)
{
    // 1200 dots per inch on landscape A4 with 10 mm margins.
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    // The printable area in device pixels, with its origin at the top-left of the margins.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(1200).size());
    // 25.4 mm to the inch: a 16 mm column is about 756 pixels.
    const auto pixels = [](qreal millimetres) { return millimetres * 1200 / 25.4; };
    QFont font(QStringLiteral("DejaVu Sans"));
    // 133 pixels at 1200 dots per inch is about 8 points.
    font.setPixelSize(133);
    QFont bold = font;
    bold.setBold(true);
    // Each row is the font's line spacing plus a 0.6 mm gap.
    const qreal line = QFontMetricsF(font).lineSpacing() + pixels(0.6);
    QList<qreal> lefts;
    QList<qreal> widths;
    // For the summary, eight 30 mm columns take 240 of the 277 mm between margins, leaving 37 mm
    // for the date.
    qreal fixed = 0;
    for (const Column &column : columns)
        fixed += pixels(column.width);
    qreal left = 0;
    for (const Column &column : columns) {
        const qreal width = column.width > 0 ? pixels(column.width) : area.width() - fixed;
        lefts << left;
        widths << width;
        left += width;
    }
    // Four lines per page go to the two titles, the column header and the page number.
    const int perPage = int((area.height() - 4 * line) / line);
    // Ceiling division: 1000 rows at 40 a page make 25 pages.
    const int pages = (rows.rowCount() + perPage - 1) / qMax(1, perPage);
    // Text sits 0.8 mm inside each side of its column.
    const auto cell = [&](int column, qreal top, const QString &text) {
        const Qt::Alignment align = columns[column].amount ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(QRectF(lefts[column] + pixels(0.8), top, widths[column] - pixels(1.6), line),
                         int(align | Qt::AlignVCenter),
                         text);
    };
    // At least one page is drawn, even with no rows.
    for (int page = 0; page < qMax(1, pages); ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(bold);
        painter.drawText(QRectF(0, 0, area.width(), line),
                         Qt::AlignHCenter,
                         QStringLiteral("Hotel Blue Lotus"));
        painter.drawText(QRectF(0, line, area.width(), line),
                         Qt::AlignHCenter,
                         QStringLiteral("Daily Sale Report from 01/01/2025 to 31/12/2025"));
        for (int column = 0; column < columns.size(); ++column)
            cell(column, 2 * line, QString::fromLatin1(columns[column].caption));
        painter.setFont(font);
        qreal top = 3 * line;
        // Only this page's slice of rows; the last page may be short.
        for (int row = page * perPage; row < qMin(rows.rowCount(), (page + 1) * perPage); ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                const QVariant value = rows.value(row, rows.columnIndex(columns[column].field));
                QString text;
                if (columns[column].amount)
                    text = QString::number(value.toDouble(), 'f', 2);
                else if (QLatin1String(columns[column].field) == QLatin1String("bdate"))
                    text = QDate::fromString(value.toString(), Qt::ISODate).toString("dd/MM/yyyy");
                else
                    text = value.toString();
                cell(column, top, text);
            }
            top += line;
        }
        // The page number sits on the last line, right-aligned.
        painter.drawText(QRectF(0, area.height() - line, area.width(), line),
                         Qt::AlignRight,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    return pages;
}

// The preview's first page: laid out and counted as the report window does, then drawn for a
// screen at the width of a page.
double firstPageSeconds(const Report &report)
{
    // The time covers laying out the pages, counting the first one, and painting it.
    QElapsedTimer timer;
    timer.start();
    auto pages = report.pages();
    pages->countFirst();
    QImage screen(1000, 720, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    // Scales so the page's width maps onto the 1000-pixel-wide image.
    painter.scale(1000.0 / pages->areaSize(0).width(), 1000.0 / pages->areaSize(0).width());
    pages->paintPage(painter, 0);
    return timer.nsecsElapsed() / 1e9;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so this gives megabytes.
    return usage.ru_maxrss / 1024;
}

// Processor time of this process so far, user and system: on a machine shared with other work
// it says what the work cost, where the wall clock says how busy the machine was.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system times are added as seconds plus microseconds.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Declared ahead so runOne can call it before its definition.
int runMeasured(int rows, const QString &method, const QString &keepAs, QTextStream &out);

} // namespace

// Entry for a child run; a report error is printed to stderr and exit code 1 makes measure treat
// the run as failed.
int runOne(int rows, const QString &method, const QString &keepAs, QTextStream &out)
{
    try {
        return runMeasured(rows, method, keepAs, out);
    } catch (const ReportError &error) {
        QTextStream(stderr) << error.text() << "\n";
        return 1;
    }
}

namespace {

int runMeasured(int rows, const QString &method, const QString &keepAs, QTextStream &out)
{
    QTemporaryDir folder;
    // Without keepAs, the PDF goes to a temporary folder that is removed when this returns.
    const QString path = keepAs.isEmpty() ? folder.filePath(QStringLiteral("report.pdf")) : keepAs;
    // Methods are daily, summary and preview, each with or without -raw; only the summary prefix
    // picks the date summary.
    const bool summary = method.startsWith(QLatin1String("summary"));
    const Kind &measured = kind(summary);
    // Preview reports wall-clock seconds and 0 pages.
    if (method == QLatin1String("preview")) {
        const auto report = shippedReport(measured, rows);
        out << firstPageSeconds(*report) << " 0 " << peakMegabytes() << "\n";
        return 0;
    }
    int pages = 0;
    double start = 0;
    // The rows are built and the report opened before the clock starts, so only layout and output
    // are timed.
    if (method.endsWith(QLatin1String("raw"))) {
        const auto data = measured.rows(rows);
        start = processorSeconds();
        pages = rawPainter(measured.columns, *data, path);
    } else {
        const auto report = shippedReport(measured, rows);
        start = processorSeconds();
        // As Report::exportTo and orvan-report do it.
        auto laidOut = report->pages();
        QPdfWriter writer(path);
        writer.setResolution(1200);
        pages = laidOut->render(&writer);
    }
    // Prints one line: seconds, pages, peak megabytes.
    out << processorSeconds() - start << ' ' << pages << ' ' << peakMegabytes() << "\n";
    return 0;
}

struct Figures
{
    double seconds = 0;
    QString pages;
    long megabytes = 0;
};

// The median of a few runs of one kind, each a process of its own: on a machine shared with
// other work one run says little.
Figures measure(int rows, const QString &method, int repeat)
{
    QList<Figures> runs;
    for (int run = 0; run < repeat; ++run) {
        QProcess child;
        // The child's errors still reach this terminal, while its output is read below.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--report-run"), QString::number(rows), method});
        // Waits without a timeout.
        child.waitForFinished(-1);
        const QStringList figures
            = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
        // One failed run makes the whole figure empty, which printLine reports as failed.
        if (child.exitCode() != 0 || figures.size() < 3)
            return {};
        runs.append({figures[0].toDouble(), figures[1], figures[2].toLong()});
    }
    std::sort(runs.begin(), runs.end(), [](const Figures &one, const Figures &other) {
        return one.seconds < other.seconds;
    });
    // The middle run by time: with 3 repeats index 1, with 4 index 2. Memory is the highest of all
    // runs.
    Figures median = runs[runs.size() / 2];
    for (const Figures &run : runs)
        median.megabytes = qMax(median.megabytes, run.megabytes);
    return median;
}

QString seconds(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" s");
}

bool printLine(QTextStream &out, const QString &layout, int rows, const QString &method, int repeat)
{
    const Figures engine = measure(rows, method, repeat);
    // The raw painter runs on the same rows for comparison.
    const Figures raw = measure(rows, method + QStringLiteral("-raw"), repeat);
    if (engine.pages.isEmpty() || raw.pages.isEmpty()) {
        out << "| " << layout << " | " << rows << " | failed |\n";
        return false;
    }
    out << "| " << layout << " | " << rows << " | " << engine.pages << " | "
        << seconds(engine.seconds) << " | " << seconds(raw.seconds) << " | "
        << QString::number(engine.seconds / qMax(raw.seconds, 0.001), 'f', 2) << " | "
        << engine.megabytes << " MB | " << raw.megabytes << " MB |\n";
    out.flush();
    return true;
}

} // namespace

// Prints the table header, a daily row per count and one summary row, then preview times. It stops
// with 1 at the first failed line.
int run(const QList<int> &rowCounts, int repeat, QTextStream &out)
{
    out << "| layout | rows | pages | layout to PDF | raw painter | ratio | peak memory "
           "| raw peak memory |\n|---|---|---|---|---|---|---|---|\n";
    out.flush();
    for (int rows : rowCounts) {
        if (!printLine(out, QStringLiteral("crDailyRep.rpt"), rows, QStringLiteral("daily"), repeat))
            return 1;
    }
    // Four years of days.
    if (!printLine(out, QStringLiteral("crDateSum.rpt"), 1461, QStringLiteral("summary"), repeat))
        return 1;
    for (int rows : rowCounts) {
        const Figures preview = measure(rows, QStringLiteral("preview"), repeat);
        out << "Preview's first page of " << rows
            << " rows of crDailyRep.rpt: " << seconds(preview.seconds) << " (wall clock)\n";
    }
    return 0;
}

} // namespace ReportBenchmark

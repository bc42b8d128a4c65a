#include "ReportBenchmark.h"

#include "MemoryRows.h"
#include "Report.h"
#include "ReportPages.h"
#include "TabularLayout.h"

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

#include <sys/resource.h>

namespace ReportBenchmark {
namespace {

struct Column
{
    const char *field;
    const char *caption;
    qreal width; // millimetres; 0 shares what is left
    bool amount;
};

// Daily Sale's columns, as its preview grid shows them.
const QList<Column> &columns()
{
    static const QList<Column> list = {
        {"billno", "Bill No.", 16, false},
        {"bdate", "Date", 19, false},
        {"btime", "Time", 11, false},
        {"persons", "Pax", 9, false},
        {"tno", "Table", 12, false},
        {"cuname", "Particulars", 0, false},
        {"totamt", "Bill Amount", 21, true},
        {"ntaxamt", "Non-Taxable", 21, true},
        {"taxamount", "Taxable", 21, true},
        {"tottax", "Tax", 17, true},
        {"totdisc", "Discount", 18, true},
        {"totaddamt", "Add.Amt.", 17, true},
        {"netamt", "Cash", 21, true},
        {"totcredit", "Credit", 21, true},
    };
    return list;
}

std::shared_ptr<MemoryRows> dailySale(int count)
{
    QStringList names;
    for (const Column &column : columns())
        names << QString::fromLatin1(column.field);
    auto rows = std::make_shared<MemoryRows>(names);
    QRandomGenerator random(2026);
    const QDate first(2025, 1, 1);
    const QStringList customers = {"Blue Bay Caterers",
                                   "Mr Rao",
                                   "Sea Breeze Travels",
                                   "Ravi Menon",
                                   "Hotel Staff Canteen"};
    for (int index = 0; index < count; ++index) {
        const QDate date = first.addDays(index * 365 / qMax(1, count));
        const int minutes = 11 * 60 + (index * 7) % (11 * 60);
        const double taxable = random.bounded(40000) / 100.0 + 50;
        const double free = random.bounded(10000) / 100.0;
        const double tax = qRound(taxable * 5) / 100.0;
        const double discount = index % 9 == 0 ? -qRound(taxable * 10) / 100.0 : 0.0;
        const double addOn = index % 13 == 0 ? qRound(taxable * 5) / 100.0 : 0.0;
        const double total = taxable + free + tax + discount + addOn;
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
                      credit ? 0.0 : total,
                      credit ? total : 0.0});
    }
    return rows;
}

std::shared_ptr<Report> dailySaleReport(int count)
{
    TabularLayout layout(QStringLiteral("DailySale.rpt"));
    layout.setPaper(QStringLiteral("A4"), QPageLayout::Landscape);
    layout.setFont(QStringLiteral("DejaVu Sans"), 8);
    for (const Column &column : columns()) {
        QString format;
        if (column.amount)
            format = QStringLiteral("######0.00");
        else if (QLatin1String(column.field) == QLatin1String("bdate"))
            format = QStringLiteral("dd/MM/yyyy");
        else if (QLatin1String(column.field) == QLatin1String("btime"))
            format = QStringLiteral("HH:mm");
        layout.addColumn({QString::fromLatin1(column.field),
                          QString::fromLatin1(column.caption),
                          column.width,
                          column.amount ? Qt::AlignRight : Qt::AlignLeft,
                          format,
                          column.amount});
    }
    auto report = layout.report();
    report->setData(dailySale(count));
    report->setText(QStringLiteral("CompanyName"), QStringLiteral("Hotel Blue Lotus"));
    report->setText(QStringLiteral("Heading"),
                    QStringLiteral("Daily Sale Report from 01/01/2025 to 31/12/2025"));
    return report;
}

// What a programmer would write without an engine: the same cells with the same page, fonts
// and column widths, a header on every page and the page number at its foot.
int rawPainter(const MemoryRows &rows, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(1200).size());
    const auto pixels = [](qreal millimetres) { return millimetres * 1200 / 25.4; };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(133);
    QFont bold = font;
    bold.setBold(true);
    const qreal line = QFontMetricsF(font).lineSpacing() + pixels(0.6);
    QList<qreal> lefts;
    QList<qreal> widths;
    qreal fixed = 0;
    for (const Column &column : columns())
        fixed += pixels(column.width);
    qreal left = 0;
    for (const Column &column : columns()) {
        const qreal width = column.width > 0 ? pixels(column.width) : area.width() - fixed;
        lefts << left;
        widths << width;
        left += width;
    }
    const int perPage = int((area.height() - 4 * line) / line);
    const int pages = (rows.rowCount() + perPage - 1) / qMax(1, perPage);
    const auto cell = [&](int column, qreal top, const QString &text) {
        const Qt::Alignment align = columns()[column].amount ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(QRectF(lefts[column] + pixels(0.8), top, widths[column] - pixels(1.6), line),
                         int(align | Qt::AlignVCenter),
                         text);
    };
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
        for (int column = 0; column < columns().size(); ++column)
            cell(column, 2 * line, QString::fromLatin1(columns()[column].caption));
        painter.setFont(font);
        qreal top = 3 * line;
        for (int row = page * perPage; row < qMin(rows.rowCount(), (page + 1) * perPage); ++row) {
            for (int column = 0; column < columns().size(); ++column) {
                const QVariant value = rows.value(row, column);
                QString text;
                if (columns()[column].amount)
                    text = QString::number(value.toDouble(), 'f', 2);
                else if (column == 1)
                    text = QDate::fromString(value.toString(), Qt::ISODate).toString("dd/MM/yyyy");
                else if (column == 2)
                    text = value.toString().left(5);
                else
                    text = value.toString();
                cell(column, top, text);
            }
            top += line;
        }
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
    QElapsedTimer timer;
    timer.start();
    auto pages = report.pages();
    pages->countFirst();
    QImage screen(1000, 720, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    painter.scale(1000.0 / pages->areaSize(0).width(), 1000.0 / pages->areaSize(0).width());
    pages->paintPage(painter, 0);
    return timer.nsecsElapsed() / 1e9;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int runOne(int rows, const QString &method, const QString &keepAs, QTextStream &out)
{
    QTemporaryDir folder;
    const QString path = keepAs.isEmpty() ? folder.filePath(QStringLiteral("report.pdf")) : keepAs;
    QElapsedTimer timer;
    int pages = 0;
    if (method == QLatin1String("raw")) {
        const auto data = dailySale(rows);
        timer.start();
        pages = rawPainter(*data, path);
    } else if (method == QLatin1String("preview")) {
        const auto report = dailySaleReport(rows);
        out << firstPageSeconds(*report) << " 0 " << peakMegabytes() << "\n";
        return 0;
    } else {
        const auto report = dailySaleReport(rows);
        timer.start();
        // As Report::exportTo does it.
        auto laidOut = report->pages();
        QPdfWriter writer(path);
        writer.setResolution(1200);
        pages = laidOut->render(&writer);
    }
    out << timer.nsecsElapsed() / 1e9 << ' ' << pages << ' ' << peakMegabytes() << "\n";
    return 0;
}

namespace {

struct Figures
{
    double seconds = 0;
    QString pages;
    long megabytes = 0;
};

// The median time of a few runs of one kind, each a process of its own: on a machine shared
// with other work one run says little.
Figures measure(int rows, const QString &method, int repeat)
{
    QList<Figures> runs;
    for (int run = 0; run < repeat; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--report-run"), QString::number(rows), method});
        child.waitForFinished(-1);
        const QStringList figures
            = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
        if (child.exitCode() != 0 || figures.size() < 3)
            return {};
        runs.append({figures[0].toDouble(), figures[1], figures[2].toLong()});
    }
    std::sort(runs.begin(), runs.end(), [](const Figures &one, const Figures &other) {
        return one.seconds < other.seconds;
    });
    Figures median = runs[runs.size() / 2];
    for (const Figures &run : runs)
        median.megabytes = qMax(median.megabytes, run.megabytes);
    return median;
}

QString seconds(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" s");
}

} // namespace

int run(const QList<int> &rowCounts, int repeat, QTextStream &out)
{
    out << "| rows | pages | engine to PDF | peak memory | raw painter | peak memory "
           "| preview's first page |\n|---|---|---|---|---|---|---|\n";
    out.flush();
    for (int rows : rowCounts) {
        const Figures engine = measure(rows, QStringLiteral("engine"), repeat);
        const Figures raw = measure(rows, QStringLiteral("raw"), repeat);
        const Figures preview = measure(rows, QStringLiteral("preview"), repeat);
        if (engine.pages.isEmpty() || raw.pages.isEmpty() || preview.pages.isEmpty()) {
            out << "| " << rows << " | failed |\n";
            return 1;
        }
        out << "| " << rows << " | " << engine.pages << " | " << seconds(engine.seconds) << " | "
            << engine.megabytes << " MB | " << seconds(raw.seconds) << " | " << raw.megabytes
            << " MB | " << seconds(preview.seconds) << " |\n";
        out.flush();
    }
    return 0;
}

} // namespace ReportBenchmark

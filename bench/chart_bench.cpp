// Times drawing a chart report's graph for a year of days with Qt Charts, as Print Preview,
// Print and Email do before the engine lays the page out. Median of R runs per chart type.
//
//   orvan_chart_bench [--days N] [--repeat R]

#include "BenchArguments.h"
#include "ReportChart.h"
#include "ReportChartPicture.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

// Builds one chart with a category per day from 1 January 2025 and three series of equal length,
// so every category has an Amount, a Sales Tax and a Total value.
ReportChart yearOfDays(int days, ReportChart::Type type)
{
    ReportChart chart;
    chart.type = type;
    chart.title = QStringLiteral("Demo Restaurant");
    chart.subtitle = QStringLiteral("from 0:00:00 to 23:59:59");
    chart.series = {{QStringLiteral("Amount"), {}},
                    {QStringLiteral("Sales Tax"), {}},
                    {QStringLiteral("Total"), {}}};
    const QDate first(2025, 1, 1);
    for (int day = 0; day < days; ++day) {
        chart.categories << first.addDays(day).toString(QStringLiteral("dd/MM/yyyy"));
        // The amount climbs by 37 a day and wraps at 5000, so it always stays within 8000 to
        // 12999; for example, day 200 gives 7400 % 5000 = 2400, so 10400.
        const double amount = 8000 + (day * 37) % 5000;
        chart.series[0].values << amount;
        chart.series[1].values << amount * 0.05;
        chart.series[2].values << amount * 1.05;
    }
    return chart;
}

} // namespace

int main(int argc, char *argv[])
{
    // This is set before QApplication is built, so the chart draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int days = argument(arguments, "--days", "365").toInt();
    const int repeat = argument(arguments, "--repeat", "5").toInt();
    QTextStream out(stdout);
    out << "| chart type | days | drawn in |\n|---|---|---|\n";
    for (const auto &[type, name] : {std::pair{ReportChart::Type::Line, "1 lines"},
                                     std::pair{ReportChart::Type::Area, "2 areas"},
                                     std::pair{ReportChart::Type::Bar, "3 bars"},
                                     std::pair{ReportChart::Type::Pie, "4 pie"}}) {
        // The chart is built outside the timed loop, so only the drawing is measured.
        const ReportChart chart = yearOfDays(days, type);
        QList<qint64> times;
        for (int run = 0; run < repeat; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QPicture picture = ReportChartPicture::draw(chart);
            times << timer.elapsed();
            // A null picture means nothing was measured, so the run stops instead of printing a
            // time.
            if (picture.isNull())
                qFatal("the chart drew nothing");
        }
        std::sort(times.begin(), times.end());
        // Index size/2 is the median: with the default 5 runs, it is the third-fastest; with 4
        // runs, the higher of the middle two.
        out << "| " << name << " | " << days << " | " << times.at(times.size() / 2) << " ms |\n";
    }
    return 0;
}

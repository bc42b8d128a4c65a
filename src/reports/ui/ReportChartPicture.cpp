#include "ReportChartPicture.h"

#include "ReportChart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

namespace {

// More categories than this and the labels of the axis and of pie slices would overlap.
constexpr int LabelledSlices = 12;

void addPie(QChart &chart, const ReportChart &data)
{
    auto *pie = new QPieSeries;
    const ReportChart::Series &total = data.series.constLast();
    for (int index = 0; index < data.categories.size(); ++index) {
        // A day of returns cannot be a slice.
        QPieSlice *slice = pie->append(data.categories[index], qMax(0.0, total.values[index]));
        slice->setLabelVisible(data.categories.size() <= LabelledSlices);
    }
    chart.addSeries(pie);
    chart.legend()->setVisible(data.categories.size() <= LabelledSlices);
    chart.legend()->setAlignment(Qt::AlignRight);
}

QAbstractSeries *lineOf(const ReportChart::Series &series, bool area)
{
    auto *line = new QLineSeries;
    for (int index = 0; index < series.values.size(); ++index)
        line->append(index, series.values[index]);
    if (!area) {
        line->setName(series.name);
        return line;
    }
    auto *filled = new QAreaSeries(line);
    filled->setName(series.name);
    filled->setOpacity(0.6);
    return filled;
}

void addAxes(QChart &chart, const ReportChart &data)
{
    auto *categories = new QBarCategoryAxis;
    categories->append(data.categories);
    categories->setLabelsAngle(data.categories.size() > LabelledSlices ? -90 : 0);
    QFont small = categories->labelsFont();
    small.setPointSizeF(data.categories.size() > 62 ? 5 : 8);
    categories->setLabelsFont(small);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart.addAxis(categories, Qt::AlignBottom);
    chart.addAxis(values, Qt::AlignLeft);
    for (QAbstractSeries *series : chart.series()) {
        series->attachAxis(categories);
        series->attachAxis(values);
    }
    // Only once the series give the axis its range: before, it has none to round.
    values->applyNiceNumbers();
}

void addSeries(QChart &chart, const ReportChart &data)
{
    if (data.type == ReportChart::Type::Bar) {
        auto *bars = new QBarSeries;
        for (const ReportChart::Series &series : data.series) {
            auto *set = new QBarSet(series.name);
            for (double value : series.values)
                set->append(value);
            bars->append(set);
        }
        chart.addSeries(bars);
    } else {
        for (const ReportChart::Series &series : data.series)
            chart.addSeries(lineOf(series, data.type == ReportChart::Type::Area));
    }
    chart.legend()->setAlignment(Qt::AlignBottom);
    addAxes(chart, data);
}

} // namespace

namespace ReportChartPicture {

QPicture draw(const ReportChart &data, const QSizeF &size)
{
    QGraphicsScene scene;
    auto *chart = new QChart;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    // Title and subtitle on two lines: the chart has one title.
    chart->setTitle(QStringLiteral("<b>%1</b><br>%2")
                        .arg(data.title.toHtmlEscaped(), data.subtitle.toHtmlEscaped()));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    chart->setTitleFont(titleFont);
    if (data.type == ReportChart::Type::Pie)
        addPie(*chart, data);
    else
        addSeries(*chart, data);
    const QRectF area(QPointF(0, 0), size);
    chart->setGeometry(area);
    chart->layout()->activate();
    scene.setSceneRect(area);

    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, area, area);
    painter.end();
    return picture;
}

} // namespace ReportChartPicture

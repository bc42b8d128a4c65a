#pragma once

#include <QPicture>
#include <QSizeF>

struct ReportChart;

// A chart report's graph drawn with Qt Charts into a recorded picture, which the report engine
// scales onto the page: sharp in the report window, on paper, in a PDF and in mail alike.
namespace ReportChartPicture {

// The drawing at this size in points (its shape; the engine scales it to the cell).
QPicture draw(const ReportChart &chart, const QSizeF &size = QSizeF(1000, 560));

} // namespace ReportChartPicture

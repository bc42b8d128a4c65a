#pragma once

#include "ReportColumn.h"

#include <QByteArray>
#include <QList>

class ReportRows;

// A report's rows as CSV (RFC 4180): a header row of the rows' column names, then one line per
// row with each field as the preview shows it (amounts with a period and two decimals, dates
// dd/mm/yyyy), in UTF-8 with CRLF line ends.
namespace ReportCsv {
QByteArray write(const ReportRows &rows, const QList<ReportColumn> &columns);
QString field(const QString &text); // quoted when it holds a comma, a quote or a line end
} // namespace ReportCsv

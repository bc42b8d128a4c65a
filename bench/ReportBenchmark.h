#pragma once

#include <QList>
#include <QStringList>

class QTextStream;

// The shipped layouts to PDF as users print them: Daily Sale (crDailyRep.rpt) of N bills and the
// Date wise Summary (crDateSum.rpt) of four years of days through the report engine, beside Qt's
// painter drawing the same cells straight into a PDF writer. Times are processor time; each run
// is a process of its own, so that each peak memory is its own.
namespace ReportBenchmark {

// The table for the given row counts, one line per count; each figure the median of repeat
// runs.
int run(const QList<int> &rowCounts, int repeat, QTextStream &out);

// One run in this process: "daily" (or "engine") and "summary" through the layout, "daily-raw"
// (or "raw") and "summary-raw" by the raw painter, "preview" the first page of Daily Sale as
// the report window shows it. Prints processor seconds (wall clock for the preview), pages and
// peak megabytes. The PDF is kept as keepAs when that names a file.
int runOne(int rows, const QString &method, const QString &keepAs, QTextStream &out);

} // namespace ReportBenchmark

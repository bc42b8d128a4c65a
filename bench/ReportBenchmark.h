#pragma once

#include <QList>
#include <QStringList>

class QTextStream;

// A year of a restaurant's Daily Sale to PDF: N rows of a 14-column detail row through the
// report engine, beside Qt's painter drawing the same cells straight into a PDF writer. Each
// run is a process of its own, so that each peak memory is its own.
namespace ReportBenchmark {

// The table for the given row counts, one line per count; each figure the median of repeat
// runs.
int run(const QList<int> &rowCounts, int repeat, QTextStream &out);

// One run in this process ("engine", "raw" or "preview"): prints seconds, pages and peak
// megabytes. The PDF is kept as keepAs when that names a file.
int runOne(int rows, const QString &method, const QString &keepAs, QTextStream &out);

} // namespace ReportBenchmark

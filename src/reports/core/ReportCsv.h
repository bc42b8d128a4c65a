#pragma once

#include "ReportColumn.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QIODevice;
class ReportRowReader;
class ReportRows;

// A report's rows as CSV (RFC 4180): a header row of the rows' column names, then one line per
// row with each field as the preview shows it (amounts with a period and two decimals, dates
// dd/mm/yyyy), in UTF-8 with CRLF line ends.
namespace ReportCsv {

QByteArray write(const ReportRows &rows, const QList<ReportColumn> &columns);
QString field(const QString &text); // quoted when it holds a comma, a quote or a line end

// The header and every row the reader has left, written to the device as they come; false when
// the device refused a block. The reader throws DbError.
bool write(ReportRowReader &rows, const QList<ReportColumn> &columns, QIODevice &device);

// Writes the lines to a device as they come, a block at a time, so that a year of lines never
// stands in memory whole.
class Writer
{
public:
    Writer(QIODevice &device, QList<ReportColumn> columns);

    void header(const QStringList &names);
    // A row's values one after the other, then its end.
    void value(int column, const QVariant &value);
    void endRow();
    // Writes what is left; false when the device refused a block (also for an earlier one).
    bool finish();

private:
    void flushIfFull();

    QIODevice &m_device;
    QList<ReportColumn> m_columns;
    QString m_pending;
    bool m_failed = false;
};

} // namespace ReportCsv

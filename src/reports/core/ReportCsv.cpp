/*
 * Turns report rows into CSV text and sends it to a QIODevice in blocks of about 64K characters.
 * Writer gathers the header and each row's values in m_pending, and endRow writes the pending text
 * once it reaches the block size. Calls must come in order: header, then value for each column and
 * endRow for each row, then finish, which writes the rest. After a device write fails, later text
 * is dropped and finish returns false. One write function fills a QBuffer from in-memory
 * ReportRows; the other streams from a ReportRowReader.
 */
#include "ReportCsv.h"

#include "ReportRowReader.h"
#include "ReportRows.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// Text is flushed only at a row's end, so a block can pass this size by up to one row.
constexpr qsizetype BlockCharacters = 64 * 1024;
const QString LineEnd = QStringLiteral("\r\n");

} // namespace

namespace ReportCsv {

namespace {

bool needsQuotes(const QString &text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

} // namespace

QString field(const QString &text)
{
    if (!needsQuotes(text))
        return text;
    // Inner quotes are doubled before wrapping, so a"b,c becomes "a""b,c".
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

Writer::Writer(QIODevice &device, QList<ReportColumn> columns)
    : m_device(device)
    , m_columns(std::move(columns))
{
    // Twice the block size, 131072 characters, leaves room for a full block plus the row that
    // crosses it.
    m_pending.reserve(BlockCharacters * 2);
}

void Writer::header(const QStringList &names)
{
    for (qsizetype column = 0; column < names.size(); ++column) {
        if (column > 0)
            m_pending += u',';
        m_pending += field(names.at(column));
    }
    m_pending += LineEnd;
}

void Writer::value(int column, const QVariant &value)
{
    if (column > 0)
        m_pending += u',';
    // A column past the given list falls back to plainText, so every value the rows hold is still
    // written.
    const QString text = column < m_columns.size() ? m_columns.at(column).text(value)
                                                   : plainText(value);
    if (needsQuotes(text))
        m_pending += field(text);
    else
        m_pending += text;
}

void Writer::endRow()
{
    m_pending += LineEnd;
    flushIfFull();
}

void Writer::flushIfFull()
{
    if (m_pending.size() < BlockCharacters)
        return;
    // Once a write fails, blocks are still emptied but not written, so memory stays bounded while
    // the caller's loop runs to its end.
    if (!m_failed && m_device.write(m_pending.toUtf8()) < 0)
        m_failed = true;
    m_pending.resize(0); // keeps its room for the next block
}

bool Writer::finish()
{
    // An empty remainder needs no write.
    if (!m_failed && !m_pending.isEmpty() && m_device.write(m_pending.toUtf8()) < 0)
        m_failed = true;
    m_pending.clear();
    return !m_failed;
}

QByteArray write(const ReportRows &rows, const QList<ReportColumn> &columns)
{
    QByteArray out;
    QBuffer buffer(&out);
    // The buffer grows into out, so the block size bounds only m_pending here.
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, columns);
    QStringList names;
    for (int column = 0; column < rows.columnCount(); ++column)
        names << rows.columnName(column);
    writer.header(names);
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < rows.columnCount(); ++column)
            writer.value(column, rows.value(row, column));
        writer.endRow();
    }
    writer.finish();
    return out;
}

bool write(ReportRowReader &rows, const QList<ReportColumn> &columns, QIODevice &device)
{
    Writer writer(device, columns);
    writer.header(rows.columnNames());
    // next() moves to the following row before its values are read.
    while (rows.next()) {
        for (int column = 0; column < rows.columnCount(); ++column)
            writer.value(column, rows.value(column));
        writer.endRow();
    }
    return writer.finish();
}

} // namespace ReportCsv

#include "ReportCsv.h"

#include "ReportRowReader.h"
#include "ReportRows.h"

#include <QBuffer>
#include <QIODevice>

namespace {

constexpr qsizetype BlockCharacters = 64 * 1024;
const QString LineEnd = QStringLiteral("\r\n");

} // namespace

namespace ReportCsv {

QString field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

Writer::Writer(QIODevice &device, QList<ReportColumn> columns)
    : m_device(device)
    , m_columns(std::move(columns))
{}

void Writer::header(const QStringList &names)
{
    for (qsizetype column = 0; column < names.size(); ++column) {
        if (column > 0)
            m_pending += u',';
        m_pending += field(names.at(column));
    }
    m_pending += LineEnd;
}

void Writer::row(const QVariantList &values)
{
    for (qsizetype column = 0; column < values.size(); ++column) {
        if (column > 0)
            m_pending += u',';
        const QVariant &value = values.at(column);
        m_pending += field(column < m_columns.size() ? m_columns.at(column).text(value)
                                                     : plainText(value));
    }
    m_pending += LineEnd;
    flushIfFull();
}

void Writer::flushIfFull()
{
    if (m_pending.size() < BlockCharacters)
        return;
    if (!m_failed && m_device.write(m_pending.toUtf8()) < 0)
        m_failed = true;
    m_pending.clear();
}

bool Writer::finish()
{
    if (!m_failed && !m_pending.isEmpty() && m_device.write(m_pending.toUtf8()) < 0)
        m_failed = true;
    m_pending.clear();
    return !m_failed;
}

QByteArray write(const ReportRows &rows, const QList<ReportColumn> &columns)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, columns);
    QStringList names;
    for (int column = 0; column < rows.columnCount(); ++column)
        names << rows.columnName(column);
    writer.header(names);
    QVariantList values;
    for (int row = 0; row < rows.rowCount(); ++row) {
        values.clear();
        for (int column = 0; column < rows.columnCount(); ++column)
            values << rows.value(row, column);
        writer.row(values);
    }
    writer.finish();
    return out;
}

bool write(ReportRowReader &rows, const QList<ReportColumn> &columns, QIODevice &device)
{
    Writer writer(device, columns);
    writer.header(rows.columnNames());
    QVariantList values;
    while (rows.next()) {
        values.clear();
        for (int column = 0; column < rows.columnCount(); ++column)
            values << rows.value(column);
        writer.row(values);
    }
    return writer.finish();
}

} // namespace ReportCsv

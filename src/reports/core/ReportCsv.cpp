#include "ReportCsv.h"

#include "ReportRows.h"

#include <QStringList>

namespace ReportCsv {

QString field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray write(const ReportRows &rows, const QList<ReportColumn> &columns)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString out;
    QStringList line;
    for (int column = 0; column < rows.columnCount(); ++column)
        line << field(rows.columnName(column));
    out += line.join(u',') + lineEnd;
    for (int row = 0; row < rows.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QVariant value = rows.value(row, column);
            line << field(column < columns.size() ? columns.at(column).text(value)
                                                  : plainText(value));
        }
        out += line.join(u',') + lineEnd;
    }
    return out.toUtf8();
}

} // namespace ReportCsv

#include "MemoryRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

MemoryRows::MemoryRows(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{}

MemoryRows MemoryRows::fromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int field = 0; field < record.count(); ++field)
        columns << record.fieldName(field);
    MemoryRows rows(columns);
    while (query.next()) {
        QVariantList row;
        for (int field = 0; field < record.count(); ++field)
            row << query.value(field);
        rows.append(row);
    }
    return rows;
}

QVariant MemoryRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}

#pragma once

#include "ReportRows.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class QSqlQuery;

// Rows held in memory: sample rows, test data, or a forward-only query read to its end.
class MemoryRows : public ReportRows
{
public:
    MemoryRows() = default;
    explicit MemoryRows(QStringList columns, QList<QVariantList> rows = {});

    // Reads every remaining row of an executed query; column names are the query's field names.
    static MemoryRows fromQuery(QSqlQuery &query);

    void append(const QVariantList &row) { m_rows.append(row); }

    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

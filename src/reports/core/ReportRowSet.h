#pragma once

#include "ReportQuery.h"
#include "ReportRows.h"
#include "StoredColumn.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <memory>

class RowCondition;

// The rows of one report as its query gave them, read into memory as typed columns, with what
// the preview does to them: a sort on one field and a filter the user typed. The report engine
// reads the rows in their present order and filter, so what is printed is what the preview
// shows. The query is kept, so that the rows can be read again from the data file.
class ReportRowSet : public ReportRows
{
public:
    // Runs the query on the connection; throws DbError.
    static std::shared_ptr<ReportRowSet> open(const QSqlDatabase &db, const ReportQuery &query);

    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    QStringList columnNames() const { return m_columns; }
    int rowCount() const override;
    QVariant value(int row, int column) const override;
    const ReportQuery &query() const { return m_query; }

    // Ascending on the field; rows with equal values keep their order.
    void sortBy(int field);
    int sortField() const { return m_sortField; }

    void setFilter(std::shared_ptr<const RowCondition> condition);
    void clearFilter();
    bool isFiltered() const { return m_filter != nullptr; }

    // Reads the rows again from the data file without the filter, keeping the sort; throws
    // DbError and then leaves the rows as they were.
    void requery();

private:
    ReportRowSet(QString connectionName, ReportQuery query);
    void read();
    void show();
    QVariant stored(int row, int column) const;

    QString m_connectionName; // the connection by name: closing it must not wait for us
    ReportQuery m_query;
    QStringList m_columns;
    QList<StoredColumn> m_data; // one per column
    QList<int> m_shown;         // indexes of the rows read, in the order shown
    bool m_allInOrder = true;   // every row read, in the order read: m_shown is not needed
    int m_sortField = -1;
    std::shared_ptr<const RowCondition> m_filter;
};

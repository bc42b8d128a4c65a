#include "ReportRowSet.h"

#include "DbError.h"
#include "ReportRowReader.h"
#include "RowCondition.h"
#include "ValueFormat.h"

#include <algorithm>

namespace {

// Empty values first, numbers by value, everything else as text without regard to case (ISO
// dates and times sort in time order that way).
bool lessThan(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (ValueFormat::isNumeric(a) && ValueFormat::isNumeric(b))
        return a.toDouble() < b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

} // namespace

ReportRowSet::ReportRowSet(QString connectionName, ReportQuery query)
    : m_connectionName(std::move(connectionName))
    , m_query(std::move(query))
{}

std::shared_ptr<ReportRowSet> ReportRowSet::open(const QSqlDatabase &db, const ReportQuery &query)
{
    std::shared_ptr<ReportRowSet> rows(new ReportRowSet(db.connectionName(), query));
    rows->read();
    rows->show();
    return rows;
}

void ReportRowSet::read()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        throw DbError(-1, QStringLiteral("The company's data file is not open."));
    ReportRowReader rows(db, m_query);
    QList<StoredColumn> data(rows.columnCount());
    while (rows.next()) {
        for (int column = 0; column < data.size(); ++column)
            data[column].append(rows.value(column));
    }
    for (StoredColumn &column : data)
        column.squeeze();
    m_columns = rows.columnNames();
    m_data = std::move(data);
}

QVariant ReportRowSet::stored(int row, int column) const
{
    return column >= 0 && column < m_data.size() ? m_data.at(column).value(row) : QVariant();
}

void ReportRowSet::show()
{
    const int count = m_data.isEmpty() ? 0 : int(m_data.first().size());
    m_shown.clear();
    m_shown.squeeze();
    // Rows as read need no list of where each is: a year of lines saves its four bytes a row.
    m_allInOrder = !m_filter && m_sortField < 0;
    if (m_allInOrder)
        return;
    m_shown.reserve(count);
    QVariantList values;
    for (int index = 0; index < count; ++index) {
        if (m_filter) {
            values.clear();
            for (int column = 0; column < m_data.size(); ++column)
                values.append(stored(index, column));
            if (!m_filter->matches(values))
                continue;
        }
        m_shown.append(index);
    }
    if (m_sortField >= 0) {
        const int field = m_sortField;
        std::stable_sort(m_shown.begin(), m_shown.end(), [this, field](int a, int b) {
            return lessThan(stored(a, field), stored(b, field));
        });
    }
}

int ReportRowSet::rowCount() const
{
    if (!m_allInOrder)
        return int(m_shown.size());
    return m_data.isEmpty() ? 0 : int(m_data.first().size());
}

QVariant ReportRowSet::value(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QVariant();
    return stored(m_allInOrder ? row : m_shown.at(row), column);
}

void ReportRowSet::sortBy(int field)
{
    m_sortField = field;
    show();
}

void ReportRowSet::setFilter(std::shared_ptr<const RowCondition> condition)
{
    m_filter = std::move(condition);
    show();
}

void ReportRowSet::clearFilter()
{
    m_filter.reset();
    show();
}

void ReportRowSet::requery()
{
    read(); // a failure leaves the rows as they were
    m_filter.reset();
    show();
}

#include "ReportRowSet.h"

#include "DbError.h"
#include "RowCondition.h"
#include "Sql.h"
#include "ValueFormat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(m_query.sql))
        throw DbError::fromSql(query.lastError(), Sql::filePath(db));
    for (const QVariant &value : m_query.values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError::fromSql(query.lastError(), Sql::filePath(db));
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int column = 0; column < record.count(); ++column)
        columns.append(record.fieldName(column));
    QList<QVariantList> rows;
    const int count = int(columns.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int column = 0; column < count; ++column)
            row.append(query.value(column));
        rows.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw DbError::fromSql(query.lastError(), Sql::filePath(db));
    m_columns = std::move(columns);
    m_rows = std::move(rows);
}

void ReportRowSet::show()
{
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    for (int index = 0; index < m_rows.size(); ++index) {
        if (!m_filter || m_filter->matches(m_rows.at(index)))
            m_shown.append(index);
    }
    if (m_sortField >= 0) {
        const int field = m_sortField;
        std::stable_sort(m_shown.begin(), m_shown.end(), [this, field](int a, int b) {
            return lessThan(m_rows.at(a).value(field), m_rows.at(b).value(field));
        });
    }
}

QVariant ReportRowSet::value(int row, int column) const
{
    if (row < 0 || row >= m_shown.size())
        return QVariant();
    return m_rows.at(m_shown.at(row)).value(column);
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

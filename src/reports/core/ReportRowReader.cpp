#include "ReportRowReader.h"

#include "DbError.h"
#include "Sql.h"

#include <QSqlError>
#include <QSqlRecord>

ReportRowReader::ReportRowReader(const QSqlDatabase &db, const ReportQuery &query)
    : m_file(Sql::filePath(db))
    , m_query(db)
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(query.sql))
        throw DbError::fromSql(m_query.lastError(), m_file);
    for (const QVariant &value : query.values)
        m_query.addBindValue(value);
    if (!m_query.exec())
        throw DbError::fromSql(m_query.lastError(), m_file);
    const QSqlRecord record = m_query.record();
    for (int column = 0; column < record.count(); ++column)
        m_columns.append(record.fieldName(column));
}

bool ReportRowReader::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DbError::fromSql(m_query.lastError(), m_file);
    return false;
}

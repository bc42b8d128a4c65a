#include "ReportRowReader.h"

#include "DbError.h"
#include "Sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// The server folds the names a query gives its columns to lower case; the layouts, the preview's
// conditions and the files written show them as the query spells them.
QHash<QString, QString> aliasesOf(const QString &sql)
{
    static const QRegularExpression alias(QStringLiteral("\\bAS\\s+\"?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> spelled;
    for (auto match = alias.globalMatch(sql); match.hasNext();) {
        const QString name = match.next().captured(1);
        spelled.insert(name.toLower(), name);
    }
    return spelled;
}

} // namespace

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
    const QHash<QString, QString> spelled = aliasesOf(query.sql);
    for (int column = 0; column < record.count(); ++column) {
        const QString name = record.fieldName(column);
        m_columns.append(spelled.value(name.toLower(), name));
    }
}

bool ReportRowReader::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DbError::fromSql(m_query.lastError(), m_file);
    return false;
}

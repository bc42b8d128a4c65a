#pragma once

#include "ReportQuery.h"
#include "Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// A report's query run forward only, its rows read one at a time and none kept: what needs every
// row (the preview) keeps them itself, what writes them out (CSV) writes each and goes on.
// Failures throw DbError naming the data file.
class ReportRowReader
{
public:
    ReportRowReader(const QSqlDatabase &db, const ReportQuery &query);

    QStringList columnNames() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // Moves to the next row; false after the last.
    bool next();
    // Dates and times as a data file holds them, whichever engine answered.
    QVariant value(int column) const { return Sql::plainValue(m_query.value(column)); }

private:
    QString m_file;
    QSqlQuery m_query;
    QStringList m_columns;
};

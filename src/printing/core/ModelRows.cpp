#include "ModelRows.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

ModelRows::ModelRows(QSqlQueryModel *model)
    : m_model(model)
{
    // A query model fetches in portions; a report needs every row.
    while (m_model && m_model->canFetchMore())
        m_model->fetchMore();
}

int ModelRows::columnCount() const
{
    return m_model ? m_model->columnCount() : 0;
}

QString ModelRows::columnName(int column) const
{
    return m_model ? m_model->record().fieldName(column) : QString();
}

int ModelRows::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariant ModelRows::value(int row, int column) const
{
    return m_model ? m_model->data(m_model->index(row, column)) : QVariant();
}

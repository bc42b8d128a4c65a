#pragma once

#include "ReportRows.h"

#include <QPointer>

class QSqlQueryModel;

// The rows of an open query model, read in place: the caller keeps the model open while the
// report is printed, shown or exported (the report screens' shared record sets work this way,
// so a sort or filter the user applied in a preview is what prints).
class ModelRows : public ReportRows
{
public:
    explicit ModelRows(QSqlQueryModel *model);

    int columnCount() const override;
    QString columnName(int column) const override;
    int rowCount() const override;
    QVariant value(int row, int column) const override;

private:
    QPointer<QSqlQueryModel> m_model;
};

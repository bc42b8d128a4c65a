#pragma once

#include <QString>
#include <QVariant>

// The data a report is filled from: named columns and rows of values. A query model and an
// in-memory list both serve; the report reads fields by their SQL names, ignoring case.
class ReportRows
{
public:
    virtual ~ReportRows() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;

    // The column of that name (case ignored), or -1.
    int columnIndex(const QString &name) const;
};

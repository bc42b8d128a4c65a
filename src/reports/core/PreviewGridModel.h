#pragma once

#include "Money.h"
#include "PreviewRules.h"
#include "ReportColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <memory>

class ReportRowSet;

// The preview grid's rows: the report's rows, then a blank row and the totals row. Which fields
// are totalled comes from the preview's total lists; a total is shown only under a column of
// amounts, so a column of names is never summed. The grid reads the cells from here; sorting,
// filtering and reading the rows again act on the row set and fill the grid anew.
class PreviewGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PreviewGridModel(RowSetKind kind,
                     QList<ReportColumn> columns,
                     PreviewTotals totals,
                     std::shared_ptr<ReportRowSet> rows,
                     QObject *parent = nullptr);

    // Fills the grid and totals the fields of the list.
    void FillPreviewGrid(const QList<int> &totalList);

    // Ascending on the column's field, then filled with the refill list.
    void sortOnColumn(int column);
    // The typed condition, the column's field name in front where it starts with a comparison
    // (RowCondition::onColumn); throws ConditionError.
    void filterOnColumn(int column, const QString &typedText);
    // The rows read again from the data file without the filter; throws DbError.
    void refresh();

    std::shared_ptr<ReportRowSet> rowSet() const { return m_rows; }
    int dataRowCount() const;
    bool isDataRow(int row) const { return row >= 0 && row < dataRowCount(); }
    int totalsRow() const { return dataRowCount() + 1; }
    QString cellText(int row, int column) const;
    const QList<int> &totalledFields() const { return m_totalled; }
    Money total(int field) const { return m_totals.value(field); }
    const QList<ReportColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool canTotal(int field) const;
    QString totalText(int column) const;

    RowSetKind m_kind;
    QList<ReportColumn> m_columns;
    PreviewTotals m_lists;
    std::shared_ptr<ReportRowSet> m_rows;
    QList<int> m_totalled;
    QHash<int, Money> m_totals;
};

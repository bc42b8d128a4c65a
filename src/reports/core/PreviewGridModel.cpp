#include "PreviewGridModel.h"

#include "ReportRowSet.h"
#include "RowCondition.h"

#include <QFont>

namespace {

// The highest field each preview can total.
int lastTotalField(RowSetKind kind)
{
    return kind == RowSetKind::Detail ? 13 : 10;
}

Money amountOf(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (value.typeId() != QMetaType::QString && isNumber)
        return Money::fromDouble(number);
    return Money::fromText(value.toString());
}

} // namespace

PreviewGridModel::PreviewGridModel(RowSetKind kind,
                                   QList<ReportColumn> columns,
                                   PreviewTotals totals,
                                   std::shared_ptr<ReportRowSet> rows,
                                   QObject *parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
    , m_columns(std::move(columns))
    , m_lists(std::move(totals))
    , m_rows(std::move(rows))
{}

bool PreviewGridModel::canTotal(int field) const
{
    return field >= 1 && field <= lastTotalField(m_kind) && field < m_columns.size()
           && field < m_rows->columnCount()
           && m_columns.at(field).align == ReportColumn::Align::Amount;
}

void PreviewGridModel::FillPreviewGrid(const QList<int> &totalList)
{
    beginResetModel();
    m_totalled.clear();
    m_totals.clear();
    for (int field : totalList) {
        if (canTotal(field) && !m_totalled.contains(field))
            m_totalled.append(field);
    }
    const int count = m_rows->rowCount();
    for (int field : std::as_const(m_totalled)) {
        Money sum;
        for (int row = 0; row < count; ++row)
            sum += amountOf(m_rows->value(row, field));
        m_totals.insert(field, sum);
    }
    endResetModel();
}

void PreviewGridModel::sortOnColumn(int column)
{
    m_rows->sortBy(column);
    FillPreviewGrid(m_lists.refill);
}

void PreviewGridModel::filterOnColumn(int column, const QString &typedText)
{
    const QList<ReportColumn> columns = m_columns;
    auto condition = RowCondition::parse(RowCondition::onColumn(typedText,
                                                                m_rows->columnName(column)),
                                         m_rows->columnNames(),
                                         [columns](int index, const QVariant &value) {
                                             return index < columns.size()
                                                        ? columns.at(index).text(value)
                                                        : plainText(value);
                                         });
    m_rows->setFilter(std::move(condition));
    FillPreviewGrid(m_lists.refill);
}

void PreviewGridModel::refresh()
{
    m_rows->requery();
    FillPreviewGrid(m_lists.refill);
}

int PreviewGridModel::dataRowCount() const
{
    return m_rows->rowCount();
}

QString PreviewGridModel::totalText(int column) const
{
    if (!m_totals.contains(column))
        return QString();
    const Money sum = m_totals.value(column);
    return m_columns.at(column).format == ReportColumn::Format::Money ? sum.format(2)
                                                                      : plainText(sum.toDouble());
}

QString PreviewGridModel::cellText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    if (isDataRow(row))
        return column < m_rows->columnCount()
                   ? m_columns.at(column).text(m_rows->value(row, column))
                   : QString();
    return row == totalsRow() ? totalText(column) : QString();
}

int PreviewGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dataRowCount() + 2;
}

int PreviewGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PreviewGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const bool right = m_columns.at(index.column()).align == ReportColumn::Align::Amount
                           || (index.row() == totalsRow() && m_totals.contains(index.column()));
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::FontRole:
        if (index.row() == totalsRow()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant PreviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).heading;
    if (role == Qt::TextAlignmentRole && m_columns.at(section).align == ReportColumn::Align::Amount)
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight);
    return QAbstractTableModel::headerData(section, orientation, role);
}

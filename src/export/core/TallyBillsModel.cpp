#include "TallyBillsModel.h"

#include <QColor>

namespace {

struct ColumnLook
{
    const char *caption;
    int width;
};

constexpr ColumnLook looks[TallyBillsModel::ColumnCount] = {{"Bill No.", 95},
                                                            {"Date", 95},
                                                            {"Customer Name", 170},
                                                            {"Bill Amount", 85},
                                                            {"Tax Amt.", 80},
                                                            {"Discount", 80},
                                                            {"Total", 90}};

bool isAmount(int column)
{
    return column >= TallyBillsModel::AmountColumn;
}

QString cellText(const TallyBill &bill, TallyBillsModel::Column column)
{
    switch (column) {
    case TallyBillsModel::BillNoColumn:
        return QString::number(bill.billNo);
    case TallyBillsModel::DateColumn:
        return bill.date.toString(QStringLiteral("dd/MM/yyyy"));
    case TallyBillsModel::CustomerColumn:
        return bill.customerName;
    case TallyBillsModel::AmountColumn:
        return BillFigures::shown(bill.figures.gross()).format(2);
    case TallyBillsModel::TaxColumn:
        return BillFigures::shown(bill.figures.tax).format(2);
    case TallyBillsModel::DiscountColumn:
        return BillFigures::shown(bill.figures.discount).format(2);
    case TallyBillsModel::TotalColumn:
        return bill.total().format(2);
    case TallyBillsModel::ColumnCount:
        break;
    }
    return {};
}

} // namespace

TallyBillsModel::TallyBillsModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

int TallyBillsModel::columnWidth(Column column)
{
    return looks[column].width;
}

int TallyBillsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bills.size());
}

int TallyBillsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TallyBillsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_bills.size())
        return {};
    const TallyBill &bill = m_bills.at(index.row());
    const bool postedMark = bill.posted && index.column() == BillNoColumn;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(bill, Column(index.column()));
    case Qt::ToolTipRole: // a long name is cut short in its column
        return index.column() == CustomerColumn ? QVariant(bill.customerName) : QVariant();
    case Qt::TextAlignmentRole:
        return isAmount(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ForegroundRole:
        return postedMark ? QVariant(QColor(Qt::white)) : QVariant();
    case Qt::BackgroundRole:
        return postedMark ? QVariant(QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

QVariant TallyBillsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount) {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(looks[section].caption);
        if (role == Qt::TextAlignmentRole && isAmount(section))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TallyBillsModel::setBills(const QList<TallyBill> &bills)
{
    beginResetModel();
    m_bills = bills;
    endResetModel();
}

void TallyBillsModel::removeBill(int row)
{
    if (row < 0 || row >= m_bills.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_bills.removeAt(row);
    endRemoveRows();
}

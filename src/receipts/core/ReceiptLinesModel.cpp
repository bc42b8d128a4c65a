#include "ReceiptLinesModel.h"

#include <algorithm>

ReceiptLinesModel::ReceiptLinesModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

int ReceiptLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ReceiptLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : AmountColumn + 1;
}

QVariant ReceiptLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const ReceiptLine &line = m_lines.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == AmountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (Column(index.column())) {
    case LineIdColumn:
        return line.isStored() ? QString::number(line.lineId) : QString();
    case ReceiptCodeColumn:
        return QString::number(line.receiptCode);
    case BillNoColumn:
        return QString::number(line.billNo);
    case RegNoColumn:
        return QString::number(line.regNo);
    case AmountColumn:
        return line.amount.format(2);
    }
    return {};
}

QVariant ReceiptLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (Column(section)) {
    case LineIdColumn:
        return QStringLiteral("RRef");
    case ReceiptCodeColumn:
        return QStringLiteral("rcode");
    case BillNoColumn:
        return QStringLiteral("Bill No.");
    case RegNoColumn:
        return QStringLiteral("Reg. No.");
    case AmountColumn:
        return QStringLiteral("Due Amount");
    }
    return {};
}

void ReceiptLinesModel::setLines(const QList<ReceiptLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void ReceiptLinesModel::append(const ReceiptLine &line)
{
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.append(line);
    endInsertRows();
}

void ReceiptLinesModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

bool ReceiptLinesModel::hasUnsavedLines() const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [](const ReceiptLine &line) {
        return !line.isStored();
    });
}

Money ReceiptLinesModel::total() const
{
    Money sum;
    for (const ReceiptLine &line : m_lines)
        sum += line.amount;
    return sum;
}

Money ReceiptLinesModel::enteredFor(qint64 billNo) const
{
    Money sum;
    for (const ReceiptLine &line : m_lines) {
        if (!line.isStored() && line.billNo == billNo)
            sum += line.amount;
    }
    return sum;
}

#include "OrderLinesModel.h"

#include "Numbers.h"
#include "OrderRanges.h"

#include <QHash>
#include <QSet>

namespace {

// Quantities and rates as a person writes them: 2, 2.5, 40.
QString numberText(const std::optional<Money> &value)
{
    return value ? Numbers::leadingNumberText(value->format(4)) : QString();
}

QString amountText(const OrderLine &line, bool taxableColumn)
{
    if (!line.hasItem() || !line.amount)
        return {};
    return (line.taxable == taxableColumn ? *line.amount : Money()).format(2);
}

OrderRanges::Range rangeOf(LineField field)
{
    return field == LineField::Quantity ? OrderRanges::quantity() : OrderRanges::rate();
}

// A changed quantity or rate gives the amount again once both are known and not 0; until then
// the amount shown stays as it was.
void recompute(OrderLine &line)
{
    if (line.quantity && line.rate && !line.quantity->isZero() && !line.rate->isZero())
        line.amount = line.quantity->times(*line.rate);
}

} // namespace

OrderLinesModel::OrderLinesModel(const LineGridLayout &layout, QObject *parent)
    : QAbstractTableModel(parent)
    , m_layout(layout)
{
    resetRows({}, {});
}

void OrderLinesModel::setCatalogue(const QList<CatalogueItem> &items)
{
    m_catalogue = items;
    emit catalogueChanged();
}

QStringList OrderLinesModel::itemNames() const
{
    QStringList names;
    names.reserve(m_catalogue.size());
    for (const CatalogueItem &item : m_catalogue)
        names << item.name;
    return names;
}

std::optional<CatalogueItem> OrderLinesModel::findItem(const QString &name) const
{
    for (const CatalogueItem &item : m_catalogue) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return std::nullopt;
}

void OrderLinesModel::resetRows(const QList<Row> &rows, const TableFacts &facts)
{
    beginResetModel();
    m_rows = rows;
    m_facts = facts;
    for (int i = 0; i < EmptyRowsBelow; ++i)
        m_rows.append(Row{});
    endResetModel();
    emit linesChanged();
}

void OrderLinesModel::setLines(const QList<OrderLine> &lines, const TableFacts &facts)
{
    QList<Row> rows;
    rows.reserve(lines.size() + EmptyRowsBelow);
    for (const OrderLine &line : lines)
        rows.append({line, line});
    m_removed.clear();
    resetRows(rows, facts);
}

void OrderLinesModel::refreshLines(const QList<OrderLine> &stored, const TableFacts &facts)
{
    QHash<qint64, Row> current;
    QList<Row> added;
    for (const Row &row : std::as_const(m_rows)) {
        if (row.read)
            current.insert(row.read->lineCode, row);
        else if (!row.line.isBlank())
            added.append(row);
    }
    QSet<qint64> storedCodes;
    for (const OrderLine &line : stored)
        storedCodes.insert(line.lineCode);
    QSet<qint64> removedCodes;
    QList<OrderLine> removed;
    for (const OrderLine &line : std::as_const(m_removed)) {
        if (storedCodes.contains(line.lineCode)) {
            removed.append(line);
            removedCodes.insert(line.lineCode);
        }
    }

    QList<Row> rows;
    for (const OrderLine &line : stored) {
        if (removedCodes.contains(line.lineCode))
            continue;
        const auto found = current.constFind(line.lineCode);
        if (found != current.constEnd() && found->isChanged())
            rows.append(*found);
        else
            rows.append({line, line});
    }
    rows.append(added);
    m_removed = removed;
    resetRows(rows, facts);
}

QString OrderLinesModel::cellText(int row, int column) const
{
    if (row < 1 || row > lineRows() || column < 1 || column > m_layout.columnCount())
        return {};
    const OrderLine &line = this->line(row);
    switch (m_layout.fieldOf(column)) {
    case LineField::LineCode:
        return line.isStored() ? QString::number(line.lineCode) : QString();
    case LineField::ItemCode:
        return line.itemCode ? QString::number(*line.itemCode) : QString();
    case LineField::Persons:
        return line.isStored() ? QString::number(m_facts.persons) : QString();
    case LineField::ItemName:
        return line.itemName;
    case LineField::Quantity:
        return numberText(line.quantity);
    case LineField::Rate:
        return numberText(line.rate);
    case LineField::NonTaxable:
        return amountText(line, false);
    case LineField::Taxable:
        return amountText(line, true);
    case LineField::AddOnPercent:
        return line.isStored() ? numberText(m_facts.addOnPercent) : QString();
    case LineField::TableTime:
        return line.isStored() ? m_facts.openingTime : QString();
    case LineField::KotNo:
        return line.kotNo;
    }
    return {};
}

bool OrderLinesModel::isEditableCell(int row, int column) const
{
    if (row < 1 || row > lineRows() || column < 1 || column > m_layout.columnCount())
        return false;
    switch (m_layout.fieldOf(column)) {
    case LineField::ItemName:
    case LineField::Quantity:
        return true;
    case LineField::Rate:
        return !m_ratesFixed;
    default:
        return false; // codes, amounts and the table's values follow from the rest
    }
}

QString OrderLinesModel::numberRefusal(const OrderLine &line,
                                       LineField field,
                                       const QString &text) const
{
    // An empty cell stays empty on a row without an item; a line needs its numbers.
    if (text.trimmed().isEmpty() && !line.hasItem())
        return {};
    const OrderRanges::Range range = rangeOf(field);
    if (range.read(text))
        return {};
    return range.refusal(m_layout.column(m_layout.columnOf(field)).header);
}

QString OrderLinesModel::refusal(int row, int column, const QString &text) const
{
    if (!isEditableCell(row, column)) {
        if (m_layout.fieldOf(column) == LineField::Rate)
            return QStringLiteral("Every line is billed at its item's rate in the item master.");
        return QStringLiteral("This column is worked out from the others.");
    }
    const LineField field = m_layout.fieldOf(column);
    if (field == LineField::ItemName) {
        if (text.trimmed().isEmpty() || findItem(text.trimmed()))
            return {};
        return QStringLiteral("Choose an item from the list");
    }
    return numberRefusal(line(row), field, text);
}

void OrderLinesModel::chooseItem(OrderLine &line, const QString &name) const
{
    if (name.trimmed().isEmpty()) {
        // A cleared item name drops the line when it is saved.
        line.itemCode.reset();
        line.itemName.clear();
        line.taxable = false;
        line.amount.reset();
        return;
    }
    const std::optional<CatalogueItem> item = findItem(name.trimmed());
    if (line.itemCode == item->code && line.itemName == item->name)
        return; // the same item as it stands: its line keeps its rate
    line.itemCode = item->code;
    line.itemName = item->name;
    line.taxable = item->taxable;
    line.rate = item->rate;
    if (!line.quantity)
        line.quantity = Money::fromWhole(1); // most orders are of one
    line.amount = line.quantity->times(*line.rate);
}

bool OrderLinesModel::setCellText(int row, int column, const QString &text)
{
    if (!refusal(row, column, text).isEmpty())
        return false;
    OrderLine &line = m_rows[row - 1].line;
    const LineField field = m_layout.fieldOf(column);
    if (field == LineField::ItemName) {
        chooseItem(line, text);
    } else {
        std::optional<Money> value;
        if (!text.trimmed().isEmpty())
            value = rangeOf(field).read(text);
        (field == LineField::Quantity ? line.quantity : line.rate) = value;
        recompute(line);
    }
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
    emit linesChanged();
    return true;
}

void OrderLinesModel::removeLine(int row)
{
    if (row < 1 || row > lineRows())
        return;
    beginRemoveRows({}, row - 1, row - 1);
    const Row gone = m_rows.takeAt(row - 1);
    if (gone.read)
        m_removed.append(*gone.read);
    endRemoveRows();
    emit linesChanged();
}

void OrderLinesModel::appendEmptyRow()
{
    beginInsertRows({}, lineRows(), lineRows());
    m_rows.append(Row{});
    endInsertRows();
}

Money OrderLinesModel::nonTaxable() const
{
    Money sum;
    for (const Row &row : m_rows)
        sum += row.line.nonTaxableAmount();
    return sum;
}

Money OrderLinesModel::taxable() const
{
    Money sum;
    for (const Row &row : m_rows)
        sum += row.line.taxableAmount();
    return sum;
}

QList<OrderLine> OrderLinesModel::currentLines() const
{
    QList<OrderLine> lines;
    for (const Row &row : m_rows)
        lines.append(row.line);
    return lines;
}

QList<OrderLine> OrderLinesModel::readLines() const
{
    QList<OrderLine> lines;
    for (const Row &row : m_rows) {
        if (row.read)
            lines.append(*row.read);
    }
    return lines + m_removed;
}

OrderLinesModel::Changes OrderLinesModel::changes() const
{
    Changes changes;
    for (const Row &row : m_rows) {
        if (!row.read) {
            if (row.line.hasItem())
                changes.added.append(row.line);
        } else if (!row.line.hasItem()) {
            changes.removed.append(*row.read);
        } else if (row.isChanged()) {
            changes.changed.append({*row.read, row.line});
        }
    }
    changes.removed.append(m_removed);
    return changes;
}

int OrderLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineRows();
}

int OrderLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_layout.columnCount();
}

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellText(index.row() + 1, index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return int(m_layout.column(index.column() + 1).alignment | Qt::AlignVCenter);
    return {};
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_layout.columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const LineGridColumn &column = m_layout.column(section + 1);
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == Qt::TextAlignmentRole)
        return int(column.alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditableCell(index.row() + 1, index.column() + 1))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool OrderLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setCellText(index.row() + 1, index.column() + 1, value.toString());
}

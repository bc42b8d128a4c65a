#include "LineGridLayout.h"

#include "DbError.h"
#include "Money.h"

namespace {

LineGridColumn column(const char *header, bool shown, int width, Qt::Alignment alignment)
{
    return {QString::fromLatin1(header), shown, width, alignment};
}

const Qt::Alignment centre = Qt::AlignHCenter;
const Qt::Alignment left = Qt::AlignLeft;

} // namespace

LineGridLayout LineGridLayout::transactionEntries()
{
    LineGridLayout layout;
    layout.columns = {
        column("Table Code", false, 25, centre),
        column("Item Code", false, 25, centre),
        column("Persons", false, 25, centre),
        column("Item Name", true, 180, left),
        column("Qty.", true, 35, centre),
        column("Rate", true, 35, centre),
        column("Non-Tax", true, 50, centre),
        column("Taxble", true, 50, centre),
        column("AddPerc", false, 50, centre),
        column("TabTime", false, 50, centre),
        column("KOT No", false, 50, centre),
    };
    layout.itemColumn = 4;
    layout.quantityColumn = 5;
    layout.rateColumn = 6;
    layout.recomputeColumns = {5, 6, 7};
    layout.amountColumns = {7, 8};
    layout.recomputedAmountColumn = 8;
    return layout;
}

LineGridLayout LineGridLayout::billCorrection()
{
    LineGridLayout layout;
    layout.columns = {
        column("Table Code", false, 25, centre),
        column("Item Code", false, 25, centre),
        column("Item Name", true, 150, left),
        column("Qty.", true, 50, centre),
        column("Rate", true, 50, centre),
        column("Non-Tax Amount", true, 75, centre),
        column("Taxable Amount", true, 75, centre),
    };
    layout.itemColumn = 3;
    layout.quantityColumn = 4;
    layout.rateColumn = 5;
    layout.recomputeColumns = {4, 5, 6};
    layout.amountColumns = {6, 7};
    layout.recomputedAmountColumn = 6;
    return layout;
}

namespace {

bool isZeroAmount(const QString &text)
{
    try {
        return Money::fromText(text).isZero();
    } catch (const DbError &) {
        return false; // beyond any amount, and no zero either
    }
}

} // namespace

std::optional<QString> LineGridLayout::amountText(const QString &quantity, const QString &rate)
{
    try {
        const Money qty = Money::fromText(quantity);
        const Money price = Money::fromText(rate);
        if (qty.isZero() || price.isZero())
            return std::nullopt;
        return qty.times(price).format(2);
    } catch (const DbError &) {
        return QString(); // beyond any amount: no amount rather than a wrong one
    }
}

int LineGridLayout::amountColumnFor(const QStringList &cells) const
{
    for (int column : amountColumns) {
        if (column <= cells.size() && !isZeroAmount(cells.at(column - 1)))
            return column;
    }
    return recomputedAmountColumn;
}

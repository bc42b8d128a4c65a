#include "LineGridLayout.h"

namespace {

LineGridColumn makeColumn(const char *header, LineField field, bool shown, int width)
{
    const Qt::Alignment alignment = field == LineField::ItemName ? Qt::AlignLeft : Qt::AlignHCenter;
    return {QString::fromLatin1(header), field, shown, width, alignment};
}

} // namespace

LineGridLayout LineGridLayout::transactionEntries()
{
    LineGridLayout layout;
    layout.columns = {
        makeColumn("Table Code", LineField::LineCode, false, 25),
        makeColumn("Item Code", LineField::ItemCode, false, 25),
        makeColumn("Persons", LineField::Persons, false, 25),
        makeColumn("Item Name", LineField::ItemName, true, 180),
        makeColumn("Qty.", LineField::Quantity, true, 35),
        makeColumn("Rate", LineField::Rate, true, 35),
        makeColumn("Non-Tax", LineField::NonTaxable, true, 50),
        makeColumn("Taxble", LineField::Taxable, true, 50),
        makeColumn("AddPerc", LineField::AddOnPercent, false, 50),
        makeColumn("TabTime", LineField::TableTime, false, 50),
        makeColumn("KOT No", LineField::KotNo, false, 50),
    };
    return layout;
}

LineGridLayout LineGridLayout::billCorrection()
{
    LineGridLayout layout;
    layout.columns = {
        makeColumn("Table Code", LineField::LineCode, false, 25),
        makeColumn("Item Code", LineField::ItemCode, false, 25),
        makeColumn("Item Name", LineField::ItemName, true, 150),
        makeColumn("Qty.", LineField::Quantity, true, 50),
        makeColumn("Rate", LineField::Rate, true, 50),
        makeColumn("Non-Tax Amount", LineField::NonTaxable, true, 90),
        makeColumn("Taxable Amount", LineField::Taxable, true, 90),
    };
    return layout;
}

int LineGridLayout::columnOf(LineField field) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (columns.at(c).field == field)
            return c + 1;
    }
    return 0;
}

#pragma once

#include <QList>
#include <QString>

// What each column of an order-line grid shows. Persons, add-on percentage and opening time are
// the table's, repeated on every stored line of the order panel.
enum class LineField {
    LineCode,
    ItemCode,
    Persons,
    ItemName,
    Quantity,
    Rate,
    NonTaxable,
    Taxable,
    AddOnPercent,
    TableTime,
    KotNo,
};

struct LineGridColumn
{
    QString header;
    LineField field = LineField::ItemName;
    bool shown = true;
    int width = 50; // grid units, about a fifth of an average character each
    Qt::Alignment alignment = Qt::AlignHCenter;
};

// The columns of an order-line grid, numbered from 1 as the screens count them.
class LineGridLayout
{
public:
    // The order panel of Transaction Entries: 11 columns, item name in 4, amounts in 7 and 8.
    static LineGridLayout transactionEntries();
    // The lines of Bill Correction: 7 columns, item name in 3, amounts in 6 and 7.
    static LineGridLayout billCorrection();

    QList<LineGridColumn> columns;

    int columnCount() const { return int(columns.size()); }
    const LineGridColumn &column(int number) const { return columns.at(number - 1); }
    LineField fieldOf(int number) const { return column(number).field; }
    // The column showing the field; 0 when the layout has none.
    int columnOf(LineField field) const;
    int itemColumn() const { return columnOf(LineField::ItemName); }
};

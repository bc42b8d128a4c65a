#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What an order-line grid holds and how it reckons: its columns and which of them play the
// parts of item name, quantity, rate and amounts. Columns are numbered from 1.
struct LineGridColumn
{
    QString header;
    bool shown = true;
    int width = 50; // grid units, about a fifth of an average character each
    Qt::Alignment alignment = Qt::AlignHCenter;
};

class LineGridLayout
{
public:
    // The order panel of Transaction Entries: 11 columns, item name in 4, amounts in 7 and 8.
    static LineGridLayout transactionEntries();
    // The lines of Bill Correction: 7 columns, item name in 3, amounts in 6 and 7.
    static LineGridLayout billCorrection();

    QList<LineGridColumn> columns;
    int itemColumn = 0;
    int quantityColumn = 0;
    int rateColumn = 0;
    QList<int> recomputeColumns; // an edit ending in one of these recomputes the amount
    QList<int> amountColumns;    // the columns that show a line's amount, by tax class
    int recomputedAmountColumn = 0;

    int columnCount() const { return int(columns.size()); }
    bool recomputesAfter(int column) const { return recomputeColumns.contains(column); }

    // Quantity × rate as "#####0.00" when both read as non-zero numbers; nothing otherwise; the
    // empty text when the product is beyond any amount.
    static std::optional<QString> amountText(const QString &quantity, const QString &rate);

    // Where a recomputed amount goes in a row (cells from column 1): the amount column that
    // already shows a non-zero amount, so that a line's amount stays under its item's tax class,
    // else the configured one.
    int amountColumnFor(const QStringList &cells) const;
};

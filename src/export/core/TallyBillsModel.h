#pragma once

#include "TallyBill.h"

#include <QAbstractTableModel>
#include <QList>

// The bills of the Tally screen's grid (grdBills): "Bill No.", "Date", "Customer Name",
// "Bill Amount", "Tax Amt.", "Discount" and "Total", the amounts right-aligned, the number of a
// posted bill in white on red.
class TallyBillsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        BillNoColumn,
        DateColumn,
        CustomerColumn,
        AmountColumn,
        TaxColumn,
        DiscountColumn,
        TotalColumn,
        ColumnCount
    };

    explicit TallyBillsModel(QObject *parent = nullptr);

    // The width of each column in pixels.
    static int columnWidth(Column column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setBills(const QList<TallyBill> &bills);
    const TallyBill &bill(int row) const { return m_bills.at(row); }
    void removeBill(int row);

private:
    QList<TallyBill> m_bills;
};

#pragma once

#include "Receipt.h"

#include <QAbstractTableModel>

// The lines of the receipt on screen (DataGrid1): the stored lines of a loaded receipt and the
// lines added since, which exist only here until Save. Five columns: RRef and rcode (kept for
// the commands, hidden), "Bill No.", "Reg. No." and "Due Amount" (the amount applied).
class ReceiptLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { LineIdColumn, ReceiptCodeColumn, BillNoColumn, RegNoColumn, AmountColumn };

    explicit ReceiptLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<ReceiptLine> &lines() const { return m_lines; }
    const ReceiptLine &line(int row) const { return m_lines.at(row); }
    void setLines(const QList<ReceiptLine> &lines);
    void clear() { setLines({}); }
    void append(const ReceiptLine &line);
    void removeLine(int row);

    bool hasUnsavedLines() const;
    // RecalcTotal's sum: the amounts of all lines.
    Money total() const;
    // What the lines not yet stored apply to the bill.
    Money enteredFor(qint64 billNo) const;

private:
    QList<ReceiptLine> m_lines;
};

#pragma once

#include "LineGridLayout.h"
#include "OrderLine.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <optional>

// The lines of an order (the order panel) or of a bill (Bill Correction) as a table model over
// typed values, with the line grid as its view. A typed cell is read by its field's rule (an item
// of the list, a quantity or a rate within its range) and the line's amount follows; the sums of
// the amounts are the N and T the bill amount rules start from, so what the screen shows is
// what the lines hold.
//
// The lines as read are kept apart from what the cashier changed, so that a save writes only
// the changes (changes(), by line code) and can check that the stored lines are still those
// read (readLines()).
//
// Rows and columns of the interface below count from 1, as the screens do; the table-model
// interface counts from 0.
class OrderLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int EmptyRowsBelow = 5;

    struct Change
    {
        OrderLine before; // as read
        OrderLine after;
    };

    struct Changes
    {
        QList<OrderLine> added;
        QList<Change> changed;
        QList<OrderLine> removed; // as read; a stored line whose item was cleared is one too
        bool isEmpty() const { return added.isEmpty() && changed.isEmpty() && removed.isEmpty(); }
    };

    explicit OrderLinesModel(const LineGridLayout &layout, QObject *parent = nullptr);

    const LineGridLayout &layout() const { return m_layout; }

    // The items a line may name, in list order (name order).
    void setCatalogue(const QList<CatalogueItem> &items);
    QStringList itemNames() const;
    // The first item of that name, without regard to case.
    std::optional<CatalogueItem> findItem(const QString &name) const;
    // The rate of a line is its item's: rate cells take no typing.
    void setRatesFixed(bool fixed) { m_ratesFixed = fixed; }

    // The stored lines as read, and EmptyRowsBelow empty rows for new ones; nothing changed.
    void setLines(const QList<OrderLine> &lines, const TableFacts &facts = {});
    // The stored lines read again while the cashier may be changing some: an untouched line
    // shows what is stored now, the cashier's changes and new lines stay, and a line gone from
    // the store leaves the grid. A changed line keeps what it was read as, so that a save can
    // still tell whether someone else changed it meanwhile.
    void refreshLines(const QList<OrderLine> &stored, const TableFacts &facts = {});

    int lineRows() const { return int(m_rows.size()); }
    const OrderLine &line(int row) const { return m_rows.at(row - 1).line; }
    QString cellText(int row, int column) const;
    bool isEditableCell(int row, int column) const;
    // Why the typed text cannot go into the cell, as the cashier is told; empty when it can.
    QString refusal(int row, int column, const QString &text) const;
    // Puts a typed text into the cell; false, and nothing changes, when it is refused.
    bool setCellText(int row, int column, const QString &text);
    void removeLine(int row);
    void appendEmptyRow();

    // N and T of the lines as they stand.
    Money nonTaxable() const;
    Money taxable() const;

    // The lines as they stand on the screen, the cashier's changes included.
    QList<OrderLine> currentLines() const;
    QList<OrderLine> readLines() const;
    Changes changes() const;
    bool hasChanges() const { return !changes().isEmpty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void catalogueChanged();
    // Lines read, added, removed or changed: the figures may have moved.
    void linesChanged();

private:
    struct Row
    {
        OrderLine line;
        std::optional<OrderLine> read;
        bool isChanged() const { return read && !line.sameOrder(*read); }
    };

    void resetRows(const QList<Row> &rows, const TableFacts &facts);
    void chooseItem(OrderLine &line, const QString &name) const;
    QString numberRefusal(const OrderLine &line, LineField field, const QString &text) const;

    LineGridLayout m_layout;
    QList<CatalogueItem> m_catalogue;
    bool m_ratesFixed = false;
    QList<Row> m_rows;
    QList<OrderLine> m_removed; // stored lines taken out of the grid, as read
    TableFacts m_facts;
};

#pragma once

#include "OrderBook.h"
#include "RecordWriter.h"

#include <QSqlDatabase>

#include <optional>

// The line editor's record set writes its order lines (bill1: tabno, item, qty) through the
// order book, one line at a time, so that they take the table's turn and are checked against
// what the editor read like every other write of a table's order.
class OrderLineWriter : public RecordWriter
{
public:
    explicit OrderLineWriter(const QSqlDatabase &db);

    // The persons and opening time a free table takes with the next line added to it; kept
    // until cleared, so that the line editor sets it only around the Update that asked for it.
    void setOpening(const std::optional<OrderBook::TableOpening> &opening) { m_opening = opening; }

    qint64 insert(const QVariantMap &values) override;
    void update(qint64 key, const QVariantMap &read, const QVariantMap &changes) override;
    void remove(qint64 key, const QVariantMap &read) override;

private:
    static OrderBook::LineEntry entryOf(const QVariantMap &values);

    QSqlDatabase m_db;
    std::optional<OrderBook::TableOpening> m_opening;
};

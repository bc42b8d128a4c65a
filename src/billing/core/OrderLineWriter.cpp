#include "OrderLineWriter.h"

OrderLineWriter::OrderLineWriter(const QSqlDatabase &db)
    : m_db(db)
{}

OrderBook::LineEntry OrderLineWriter::entryOf(const QVariantMap &values)
{
    return {values.value(QStringLiteral("tabno")).toLongLong(),
            values.value(QStringLiteral("item")).toLongLong(),
            Money::fromDouble(values.value(QStringLiteral("qty")).toDouble())};
}

qint64 OrderLineWriter::insert(const QVariantMap &values)
{
    return OrderBook(m_db).addLine(entryOf(values), m_opening);
}

void OrderLineWriter::update(qint64 key, const QVariantMap &read, const QVariantMap &changes)
{
    QVariantMap now = read;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        now.insert(it.key(), it.value());
    OrderBook(m_db).changeLine(key, entryOf(read), entryOf(now));
}

void OrderLineWriter::remove(qint64 key, const QVariantMap &read)
{
    OrderBook(m_db).removeLine(key, entryOf(read));
}

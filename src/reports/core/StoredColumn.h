#pragma once

#include "PackedIntegers.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// One column of a report's rows, kept as the type its values have: whole numbers and amounts of
// four places as packed whole numbers (two bytes while they fit), other doubles as doubles,
// texts once each with every cell an index to its text (a year's lines name the same few hundred
// items, tables and dates over and over). A year of lines then costs a few tens of bytes a row
// instead of a list of variants. A column whose values change type (a text among numbers) keeps
// them as variants from then on, so that every value reads back exactly as the query gave it.
class StoredColumn
{
public:
    void append(const QVariant &value);
    QVariant value(qsizetype row) const;
    qsizetype size() const { return qsizetype(m_null.size()); }
    // Gives back the room kept for more rows, once the last is read.
    void squeeze();

private:
    enum class Kind : std::uint8_t { Empty, Whole, Scaled, Real, Text, Variant };

    static Kind kindOf(const QVariant &value);
    bool fits(Kind kind) const;
    void widen(Kind kind);
    void store(const QVariant &value);
    qint64 textIndex(const QString &text);

    Kind m_kind = Kind::Empty;
    QMetaType m_nullType;      // what an empty value of this column is, as the query said
    std::vector<bool> m_null;  // per row
    PackedIntegers m_integers; // Whole; Scaled in ten-thousandths; Text as indexes into m_texts
    std::vector<double> m_real;
    QList<QVariant> m_variants;
    QList<QString> m_texts;
    QHash<QString, qint64> m_textIndexes;
};

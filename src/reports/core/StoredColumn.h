#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// One column of a report's rows, kept as the type its values have: whole numbers in four or
// eight bytes, amounts as doubles, texts once each with every cell an index to its text (a
// year's lines name the same few hundred items, tables and dates over and over). A year of
// lines then costs tens of bytes a row instead of a list of variants. A column whose values
// change type (a text among numbers) keeps them as variants from then on, so that every value
// reads back exactly as the query gave it.
class StoredColumn
{
public:
    void append(const QVariant &value);
    QVariant value(qsizetype row) const;
    qsizetype size() const { return m_size; }
    void reserve(qsizetype rows);

private:
    enum class Kind : std::uint8_t { Empty, Whole, Wide, Real, Text, Variant };

    static Kind kindOf(const QVariant &value);
    bool fits(const QVariant &value) const;
    void widen(const QVariant &given);
    void store(const QVariant &value);
    qint32 textIndex(const QString &text);

    Kind m_kind = Kind::Empty;
    qsizetype m_size = 0;
    QMetaType m_nullType;        // what an empty value of this column is, as the query said
    std::vector<bool> m_null;    // per row
    std::vector<qint32> m_whole; // Whole, and Text as indexes into m_texts
    std::vector<qint64> m_wide;  // Wide
    std::vector<double> m_real;  // Real
    QList<QVariant> m_variants;  // Variant
    QList<QString> m_texts;
    QHash<QString, qint32> m_textIndexes;
};

#pragma once

#include <QtGlobal>

#include <variant>
#include <vector>

// Whole numbers kept in as few bytes as the largest of them needs: two while every number fits
// in two, then four, then eight. A year of lines holds millions of small codes and indexes.
class PackedIntegers
{
public:
    void append(qint64 number);
    qint64 at(qsizetype index) const;
    qsizetype size() const;
    void squeeze();

private:
    template<typename Narrow, typename Wide>
    void widenTo();

    std::variant<std::vector<qint16>, std::vector<qint32>, std::vector<qint64>> m_numbers;
};

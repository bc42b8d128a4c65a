#include "StoredColumn.h"

#include <cmath>
#include <optional>

namespace {

constexpr double Scale = 10000;

// The amount in ten-thousandths when that gives back exactly the same double, as every amount
// the program stores does; nothing for any other double.
std::optional<qint64> scaledUnits(double number)
{
    if (!std::isfinite(number) || std::abs(number) >= 9e14)
        return std::nullopt;
    const auto units = qint64(std::llround(number * Scale));
    const double back = double(units) / Scale;
    if (back != number || std::signbit(back) != std::signbit(number))
        return std::nullopt;
    return units;
}

} // namespace

StoredColumn::Kind StoredColumn::kindOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return Kind::Whole;
    case QMetaType::Double:
        return scaledUnits(value.toDouble()) ? Kind::Scaled : Kind::Real;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Variant;
    }
}

void StoredColumn::append(const QVariant &value)
{
    const bool empty = value.isNull();
    if (empty && !m_nullType.isValid())
        m_nullType = value.metaType();
    if (!empty) {
        const Kind kind = kindOf(value);
        if (!fits(kind))
            widen(kind);
    }
    store(value);
    m_null.push_back(empty);
}

bool StoredColumn::fits(Kind kind) const
{
    if (m_kind == Kind::Variant)
        return true;
    if (m_kind == Kind::Real)
        return kind == Kind::Scaled || kind == Kind::Real;
    return kind == m_kind;
}

// Moves the column to a kind that holds values of that kind too: all empty so far takes the
// kind, amounts of four places give way to doubles, anything else to variants.
void StoredColumn::widen(Kind kind)
{
    Kind wanted = Kind::Variant;
    if (m_kind == Kind::Empty)
        wanted = kind;
    else if (m_kind == Kind::Scaled && kind == Kind::Real)
        wanted = Kind::Real;
    if (wanted == Kind::Real && m_kind == Kind::Scaled) {
        m_real.reserve(size_t(size()) + 1);
        for (qsizetype row = 0; row < size(); ++row)
            m_real.push_back(double(m_integers.at(row)) / Scale);
    } else if (wanted == Kind::Variant) {
        m_variants.reserve(size() + 1);
        for (qsizetype row = 0; row < size(); ++row)
            m_variants.append(value(row));
        m_real = {};
        m_texts.clear();
        m_textIndexes.clear();
    }
    m_integers = {};
    if (wanted != Kind::Variant && wanted != Kind::Real) {
        for (qsizetype row = 0; row < size(); ++row)
            m_integers.append(0);
    } else if (wanted == Kind::Real && m_kind != Kind::Scaled) {
        m_real.assign(size_t(size()), 0);
    }
    m_kind = wanted;
}

void StoredColumn::store(const QVariant &value)
{
    const bool empty = value.isNull();
    switch (m_kind) {
    case Kind::Empty:
        return;
    case Kind::Whole:
        m_integers.append(empty ? 0 : value.toLongLong());
        return;
    case Kind::Scaled:
        m_integers.append(empty ? 0 : scaledUnits(value.toDouble()).value_or(0));
        return;
    case Kind::Real:
        m_real.push_back(empty ? 0 : value.toDouble());
        return;
    case Kind::Text:
        m_integers.append(empty ? 0 : textIndex(value.toString()));
        return;
    case Kind::Variant:
        m_variants.append(empty ? QVariant(m_nullType) : value);
        return;
    }
}

qint64 StoredColumn::textIndex(const QString &text)
{
    const auto found = m_textIndexes.constFind(text);
    if (found != m_textIndexes.cend())
        return *found;
    const auto index = qint64(m_texts.size());
    m_texts.append(text);
    m_textIndexes.insert(text, index);
    return index;
}

void StoredColumn::squeeze()
{
    m_null.shrink_to_fit();
    m_integers.squeeze();
    m_real.shrink_to_fit();
    m_variants.squeeze();
    m_textIndexes = {}; // the texts are all read: no more lookups
}

QVariant StoredColumn::value(qsizetype row) const
{
    if (row < 0 || row >= size())
        return QVariant();
    if (m_null[size_t(row)] || m_kind == Kind::Empty)
        return QVariant(m_nullType);
    switch (m_kind) {
    case Kind::Empty:
        break;
    case Kind::Whole:
        return QVariant(qlonglong(m_integers.at(row)));
    case Kind::Scaled:
        return QVariant(double(m_integers.at(row)) / Scale);
    case Kind::Real:
        return QVariant(m_real[size_t(row)]);
    case Kind::Text:
        return QVariant(m_texts.at(m_integers.at(row)));
    case Kind::Variant:
        return m_variants.at(row);
    }
    return QVariant();
}

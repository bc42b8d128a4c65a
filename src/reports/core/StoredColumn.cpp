#include "StoredColumn.h"

#include <limits>

namespace {

bool fitsWhole(qint64 number)
{
    return number >= std::numeric_limits<qint32>::min()
           && number <= std::numeric_limits<qint32>::max();
}

} // namespace

StoredColumn::Kind StoredColumn::kindOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Kind::Whole;
    case QMetaType::LongLong:
        return fitsWhole(value.toLongLong()) ? Kind::Whole : Kind::Wide;
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Variant;
    }
}

void StoredColumn::reserve(qsizetype rows)
{
    m_null.reserve(size_t(rows));
}

void StoredColumn::append(const QVariant &value)
{
    if (value.isNull()) {
        if (!m_nullType.isValid())
            m_nullType = value.metaType();
        m_null.push_back(true);
        store(QVariant());
        ++m_size;
        return;
    }
    if (!fits(value))
        widen(value);
    m_null.push_back(false);
    store(value);
    ++m_size;
}

// Whether the value can be kept in the column as it stands and read back as it was given.
bool StoredColumn::fits(const QVariant &value) const
{
    const Kind kind = kindOf(value);
    switch (m_kind) {
    case Kind::Empty:
        return false;
    case Kind::Whole:
        return kind == Kind::Whole && value.metaType().id() == QMetaType::LongLong;
    case Kind::Wide:
        return (kind == Kind::Whole || kind == Kind::Wide)
               && value.metaType().id() == QMetaType::LongLong;
    case Kind::Real:
    case Kind::Text:
        return kind == m_kind;
    case Kind::Variant:
        return true;
    }
    return false;
}

// Moves the column to a kind that holds the value too: all empty so far takes the value's kind,
// whole numbers grow to eight bytes, anything else keeps variants.
void StoredColumn::widen(const QVariant &given)
{
    const Kind kind = kindOf(given);
    const bool longLong = given.metaType().id() == QMetaType::LongLong;
    Kind wanted = Kind::Variant;
    if (m_kind == Kind::Empty && kind != Kind::Whole)
        wanted = kind;
    else if (m_kind == Kind::Empty && longLong)
        wanted = Kind::Whole;
    else if ((m_kind == Kind::Whole || m_kind == Kind::Empty) && kind == Kind::Wide)
        wanted = Kind::Wide;
    if (wanted == Kind::Text || wanted == Kind::Whole) {
        m_whole.assign(size_t(m_size), 0);
    } else if (wanted == Kind::Wide) {
        m_wide.reserve(size_t(m_size) + 1);
        for (qsizetype row = 0; row < m_size; ++row)
            m_wide.push_back(m_kind == Kind::Whole ? m_whole[size_t(row)] : 0);
        m_whole = {};
    } else if (wanted == Kind::Real) {
        m_real.assign(size_t(m_size), 0);
    } else {
        m_variants.reserve(m_size + 1);
        for (qsizetype row = 0; row < m_size; ++row)
            m_variants.append(value(row));
        m_whole = {};
        m_wide = {};
        m_real = {};
        m_texts.clear();
        m_textIndexes.clear();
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
        m_whole.push_back(empty ? 0 : qint32(value.toLongLong()));
        return;
    case Kind::Wide:
        m_wide.push_back(empty ? 0 : value.toLongLong());
        return;
    case Kind::Real:
        m_real.push_back(empty ? 0 : value.toDouble());
        return;
    case Kind::Text:
        m_whole.push_back(empty ? 0 : textIndex(value.toString()));
        return;
    case Kind::Variant:
        m_variants.append(empty ? QVariant(m_nullType) : value);
        return;
    }
}

qint32 StoredColumn::textIndex(const QString &text)
{
    const auto found = m_textIndexes.constFind(text);
    if (found != m_textIndexes.cend())
        return *found;
    const auto index = qint32(m_texts.size());
    m_texts.append(text);
    m_textIndexes.insert(text, index);
    return index;
}

QVariant StoredColumn::value(qsizetype row) const
{
    if (row < 0 || row >= m_size)
        return QVariant();
    if (m_null[size_t(row)])
        return QVariant(m_nullType);
    const auto at = size_t(row);
    switch (m_kind) {
    case Kind::Empty:
        return QVariant(m_nullType);
    case Kind::Whole:
        return QVariant(qlonglong(m_whole[at]));
    case Kind::Wide:
        return QVariant(qlonglong(m_wide[at]));
    case Kind::Real:
        return QVariant(m_real[at]);
    case Kind::Text:
        return QVariant(m_texts.at(m_whole[at]));
    case Kind::Variant:
        return m_variants.at(row);
    }
    return QVariant();
}

#include "PackedIntegers.h"

#include <limits>

namespace {

template<typename Number>
bool fitsIn(qint64 number)
{
    return number >= std::numeric_limits<Number>::min()
           && number <= std::numeric_limits<Number>::max();
}

} // namespace

template<typename Narrow, typename Wide>
void PackedIntegers::widenTo()
{
    const std::vector<Narrow> &narrow = std::get<std::vector<Narrow>>(m_numbers);
    std::vector<Wide> wide(narrow.begin(), narrow.end());
    m_numbers = std::move(wide);
}

void PackedIntegers::append(qint64 number)
{
    if (auto *shorts = std::get_if<std::vector<qint16>>(&m_numbers)) {
        if (fitsIn<qint16>(number)) {
            shorts->push_back(qint16(number));
            return;
        }
        widenTo<qint16, qint32>();
    }
    if (auto *ints = std::get_if<std::vector<qint32>>(&m_numbers)) {
        if (fitsIn<qint32>(number)) {
            ints->push_back(qint32(number));
            return;
        }
        widenTo<qint32, qint64>();
    }
    std::get<std::vector<qint64>>(m_numbers).push_back(number);
}

qint64 PackedIntegers::at(qsizetype index) const
{
    return std::visit([index](const auto &numbers) { return qint64(numbers[size_t(index)]); },
                      m_numbers);
}

qsizetype PackedIntegers::size() const
{
    return std::visit([](const auto &numbers) { return qsizetype(numbers.size()); }, m_numbers);
}

void PackedIntegers::squeeze()
{
    std::visit([](auto &numbers) { numbers.shrink_to_fit(); }, m_numbers);
}

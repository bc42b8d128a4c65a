#include "Money.h"

#include "DbError.h"
#include "Numbers.h"

#include <cmath>
#include <limits>

namespace {

// Products of two amounts need more than 64 bits before they are rounded back.
__extension__ typedef __int128 Wide;

constexpr qint64 largestUnits = std::numeric_limits<qint64>::max();

[[noreturn]] void refuse(const QString &what)
{
    throw DbError(Money::OutOfRange,
                  QStringLiteral("Amount out of range: %1 goes beyond the largest amount, %2")
                      .arg(what, Money::largest()));
}

// The units of a result, refused when they do not fit. The range is the same both ways, so
// that every amount can be negated. The text naming the operation is made only for a refusal:
// a report adds up hundreds of thousands of amounts.
template<typename Describe>
qint64 fitted(Wide units, Describe &&what)
{
    if (units > largestUnits || units < -Wide(largestUnits))
        refuse(what());
    return qint64(units);
}

// numerator / denominator, rounded to the nearest whole, ties to even; denominator > 0.
Wide divideHalfEven(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    const bool up = twice > denominator || (twice == denominator && quotient % 2 != 0);
    if (up)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

QString operation(Money left, const char *sign, const QString &right)
{
    return left.format(4) + u' ' + QString::fromUtf8(sign) + u' ' + right;
}

} // namespace

Money Money::fromWhole(qint64 whole)
{
    return Money(fitted(Wide(whole) * Scale, [&] { return QString::number(whole); }));
}

Money Money::fromDouble(double value)
{
    const double scaled = value * Scale;
    // 2^63 is the first double past the range; anything not finite is no amount either.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9223372036854775808.0)
        refuse(QString::number(value, 'g', 17));
    return Money(
        fitted(Wide(std::nearbyint(scaled)), [&] { return QString::number(value, 'g', 17); }));
}

Money Money::fromText(const QString &text)
{
    const QString plain = Numbers::leadingNumberText(text);
    const bool negative = plain.startsWith(u'-');
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    Wide wholeValue = 0;
    for (const QChar digit : whole) {
        wholeValue = wholeValue * 10 + (digit.unicode() - u'0');
        if (wholeValue > largestUnits / Scale + 1)
            refuse(plain);
    }
    // Up to 18 significant fraction digits are kept for the rounding; more cannot matter.
    fraction.truncate(18);
    const qint64 fractionValue = fraction.isEmpty() ? 0 : fraction.toLongLong();
    const Wide fractionUnits = divideHalfEven(Wide(fractionValue) * Scale,
                                              powerOfTen(int(fraction.size())));
    const Wide units = wholeValue * Scale + fractionUnits;
    return Money(fitted(negative ? -units : units, [&] { return plain; }));
}

QString Money::largest()
{
    return Money(largestUnits).format(4);
}

Money Money::operator+(Money other) const
{
    return Money(fitted(Wide(m_units) + other.m_units,
                        [&] { return operation(*this, "+", other.format(4)); }));
}

Money Money::operator-(Money other) const
{
    return Money(fitted(Wide(m_units) - other.m_units,
                        [&] { return operation(*this, "-", other.format(4)); }));
}

Money Money::operator-() const
{
    return Money(-m_units); // the range is symmetric: every amount has its negative
}

Money &Money::operator+=(Money other)
{
    *this = *this + other;
    return *this;
}

Money &Money::operator-=(Money other)
{
    *this = *this - other;
    return *this;
}

Money Money::times(Money factor) const
{
    return Money(fitted(divideHalfEven(Wide(m_units) * factor.m_units, Scale),
                        [&] { return operation(*this, "×", factor.format(4)); }));
}

Money Money::percent(Money percentage) const
{
    return Money(fitted(divideHalfEven(Wide(m_units) * percentage.m_units, Wide(Scale) * 100), [&] {
        return operation(*this, "×", percentage.format(4) + QStringLiteral(" %"));
    }));
}

Money Money::dividedBy(qint64 divisor) const
{
    if (divisor == 0)
        refuse(operation(*this, "/", QStringLiteral("0")));
    if (divisor < 0)
        return Money(fitted(divideHalfEven(-Wide(m_units), -Wide(divisor)),
                            [&] { return operation(*this, "/", QString::number(divisor)); }));
    return Money(qint64(divideHalfEven(m_units, divisor)));
}

qint64 Money::roundedWhole() const
{
    return qint64(divideHalfEven(m_units, Scale));
}

Money Money::roundedTo(int decimals) const
{
    const qint64 step = powerOfTen(4 - qBound(0, decimals, 4));
    return Money(fitted(divideHalfEven(m_units, step) * step, [&] { return format(4); }));
}

QString Money::format(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 step = powerOfTen(4 - decimals);
    const Wide scaled = divideHalfEven(m_units, step); // value × 10^decimals
    auto magnitude = quint64(scaled < 0 ? -scaled : scaled);
    // Written backwards into a buffer: a report formats millions of amounts.
    char16_t digits[32];
    int at = 32;
    for (int place = 0; place < decimals; ++place) {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0)
        digits[--at] = u'.';
    do {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (scaled < 0)
        digits[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(digits + at), 32 - at);
}

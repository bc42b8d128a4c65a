#include "Money.h"

#include "Numbers.h"

#include <cmath>

namespace {

// Products of two amounts need more than 64 bits before they are rounded back.
__extension__ typedef __int128 Wide;

// numerator / denominator, rounded to the nearest whole, ties to even; denominator > 0.
qint64 divideHalfEven(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    const bool up = twice > denominator || (twice == denominator && quotient % 2 != 0);
    if (up)
        quotient += numerator < 0 ? -1 : 1;
    return qint64(quotient);
}

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

} // namespace

Money Money::fromDouble(double value)
{
    return Money(qint64(std::nearbyint(value * Scale)));
}

Money Money::fromText(const QString &text)
{
    const QString plain = Numbers::leadingNumberText(text);
    const bool negative = plain.startsWith(u'-');
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Up to 18 significant fraction digits are kept for the rounding; more cannot matter.
    fraction.truncate(18);
    const qint64 wholeUnits = whole.toLongLong() * Scale;
    const qint64 fractionValue = fraction.isEmpty() ? 0 : fraction.toLongLong();
    const qint64 fractionUnits = divideHalfEven(Wide(fractionValue) * Scale,
                                                powerOfTen(int(fraction.size())));
    const qint64 units = wholeUnits + fractionUnits;
    return Money(negative ? -units : units);
}

Money &Money::operator+=(Money other)
{
    m_units += other.m_units;
    return *this;
}

Money &Money::operator-=(Money other)
{
    m_units -= other.m_units;
    return *this;
}

Money Money::times(Money factor) const
{
    return Money(divideHalfEven(Wide(m_units) * factor.m_units, Scale));
}

Money Money::percent(Money percentage) const
{
    return Money(divideHalfEven(Wide(m_units) * percentage.m_units, Wide(Scale) * 100));
}

Money Money::dividedBy(qint64 divisor) const
{
    if (divisor < 0)
        return Money(divideHalfEven(-Wide(m_units), -Wide(divisor)));
    return Money(divideHalfEven(m_units, divisor));
}

qint64 Money::roundedWhole() const
{
    return divideHalfEven(m_units, Scale);
}

Money Money::roundedTo(int decimals) const
{
    const qint64 step = powerOfTen(4 - qBound(0, decimals, 4));
    return Money(divideHalfEven(m_units, step) * step);
}

QString Money::format(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 step = powerOfTen(4 - decimals);
    const qint64 scaled = divideHalfEven(m_units, step); // value × 10^decimals
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    const qint64 unit = powerOfTen(decimals);
    QString text = QString::number(magnitude / unit);
    if (decimals > 0)
        text += u'.' + QString::number(magnitude % unit).rightJustified(decimals, u'0');
    return scaled < 0 ? u'-' + text : text;
}

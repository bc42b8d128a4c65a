#pragma once

#include <QString>

#include <compare>

// A fixed-point amount with four decimal places, like a currency type. Products and shares are
// rounded to four places, and every rounding goes half to the even neighbour.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static Money fromWhole(qint64 whole) { return Money(whole * Scale); }
    static Money fromDouble(double value);
    static Money fromText(const QString &text); // the leading number of the text, 0 when none

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    Money operator+(Money other) const { return Money(m_units + other.m_units); }
    Money operator-(Money other) const { return Money(m_units - other.m_units); }
    Money operator-() const { return Money(-m_units); }
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    auto operator<=>(const Money &) const = default;

    Money times(Money factor) const;
    // this × percentage / 100, rounded once.
    Money percent(Money percentage) const;
    Money dividedBy(qint64 divisor) const;

    // Rounded to a whole number (half to even), as bill totals are shown.
    qint64 roundedWhole() const;
    Money roundedTo(int decimals) const;

    // Plain decimal text without grouping, e.g. "1234.50" for two decimals: the "#####0.00" form.
    QString format(int decimals = 2) const;

private:
    constexpr explicit Money(qint64 units)
        : m_units(units)
    {}
    qint64 m_units = 0;
};

#pragma once

#include <QString>

#include <compare>

// A fixed-point amount with four decimal places, like a currency type. Products and shares are
// rounded to four places, and every rounding goes half to the even neighbour.
//
// An amount that does not fit (beyond ±922337203685477.5807) is refused: the operation throws a
// DbError numbered OutOfRange that names the amount, so the command stops and stores nothing,
// rather than going on with an amount that wrapped round or stuck at the limit.
class Money
{
public:
    static constexpr qint64 Scale = 10000;
    static constexpr int OutOfRange = 20401;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static Money fromWhole(qint64 whole);
    static Money fromDouble(double value);
    static Money fromText(const QString &text); // the leading number of the text, 0 when none

    // The largest amount there is, as text: for messages that give a range.
    static QString largest();

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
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

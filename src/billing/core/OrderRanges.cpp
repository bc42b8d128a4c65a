#include "OrderRanges.h"

#include "Numbers.h"

#include <QRegularExpression>

namespace OrderRanges {
namespace {

// Money holds 14 whole digits; anything longer is out of every range here.
constexpr int longestWholePart = 14;

QString plain(const Money &value)
{
    return Numbers::leadingNumberText(value.format(4));
}

// The whole text (blanks aside) is a plain number of at most that many decimals.
bool isPlainNumber(QStringView text, int decimals)
{
    static const QRegularExpression plain(QStringLiteral("^\\d+(?:\\.(\\d*))?$|^\\.(\\d+)$"));
    const QRegularExpressionMatch match = plain.match(text.trimmed());
    return match.hasMatch() && match.capturedLength(1) + match.capturedLength(2) <= decimals;
}

} // namespace

std::optional<Money> Range::read(QStringView text) const
{
    if (plainDecimals > 0 && !isPlainNumber(text, plainDecimals))
        return std::nullopt;
    const QString number = Numbers::leadingNumberText(text);
    const qsizetype point = number.indexOf(u'.');
    const qsizetype wholeDigits = (point < 0 ? number.size() : point)
                                  - (number.startsWith(u'-') ? 1 : 0);
    if (wholeDigits > longestWholePart)
        return std::nullopt;
    const Money value = whole ? Money::fromWhole(Numbers::leadingWhole(number))
                              : Money::fromText(number);
    if (!contains(value))
        return std::nullopt;
    return value;
}

QString Range::refusal(const QString &caption) const
{
    const QString decimals = plainDecimals > 0
                                 ? QStringLiteral(", with at most %1 decimals").arg(plainDecimals)
                                 : QString();
    return QStringLiteral("%1 must be %2 from %3 to %4%5.")
        .arg(caption,
             whole ? QStringLiteral("a whole number") : QStringLiteral("a number"),
             plain(lowest),
             plain(highest),
             decimals);
}

Range quantity()
{
    return {Money::fromText(QStringLiteral("0.001")), Money::fromWhole(99999), false, 3};
}

Range rate()
{
    return {Money(), Money::fromWhole(9999999)};
}

Range percent()
{
    return {Money(), Money::fromWhole(100)};
}

Range persons()
{
    return {Money::fromWhole(1), Money::fromWhole(999), true};
}

Range billNumber()
{
    return {Money::fromWhole(1), Money::fromWhole(999999999), true};
}

} // namespace OrderRanges

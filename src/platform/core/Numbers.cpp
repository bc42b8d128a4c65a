#include "Numbers.h"

#include <cmath>

namespace Numbers {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

struct Parsed
{
    bool negative = false;
    QString whole;    // digits before the point
    QString fraction; // digits after it
};

Parsed parse(QStringView text)
{
    Parsed result;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isBlank(c))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            (inFraction ? result.fraction : result.whole).append(c);
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    return result;
}

} // namespace

QString leadingNumberText(QStringView text)
{
    const Parsed parsed = parse(text);
    QString whole = parsed.whole;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = parsed.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString result = whole;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    if (parsed.negative && result != u"0")
        result.prepend(u'-');
    return result;
}

double leadingNumber(QStringView text)
{
    return leadingNumberText(text).toDouble();
}

qint64 leadingWhole(QStringView text)
{
    const Parsed parsed = parse(text);
    qint64 whole = 0;
    for (const QChar c : parsed.whole)
        whole = whole * 10 + (c.unicode() - u'0');
    const QString &fraction = parsed.fraction;
    if (!fraction.isEmpty()) {
        const int first = fraction[0].unicode() - u'0';
        bool restNonZero = false;
        for (int i = 1; i < fraction.size(); ++i)
            restNonZero = restNonZero || fraction[i] != u'0';
        const bool up = first > 5 || (first == 5 && (restNonZero || whole % 2 == 1));
        if (up)
            ++whole;
    }
    return parsed.negative ? -whole : whole;
}

bool hasLeadingNumber(QStringView text)
{
    const Parsed parsed = parse(text);
    return !parsed.whole.isEmpty() || !parsed.fraction.isEmpty();
}

qint64 roundHalfEven(double value)
{
    return qint64(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

} // namespace Numbers

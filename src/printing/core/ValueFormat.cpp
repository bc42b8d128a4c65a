#include "ValueFormat.h"

#include "Money.h"
#include "Numbers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace {

// Money holds about ±9.2e14 in its four places; beyond that a report still shows the number.
constexpr double MoneyLimit = 9e14;

QString decimalText(double number, int decimals)
{
    if (decimals <= 4 && std::abs(number) < MoneyLimit)
        return Money::fromDouble(number).format(decimals);
    return QString::number(number, 'f', decimals);
}

QString plainNumber(double number)
{
    // Four places at most, as amounts are kept; trailing zeros say nothing.
    QString text = decimalText(number, 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0)
            grouped += u',';
        grouped += digits[index];
    }
    return grouped;
}

bool hasNonZeroDigit(const QString &text)
{
    for (const QChar character : text) {
        if (character >= u'1' && character <= u'9')
            return true;
    }
    return false;
}

QDate asDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

QTime asTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    const QString text = value.toString().trimmed();
    QTime time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (!time.isValid() && text.size() > 10) // "yyyy-MM-ddTHH:mm:ss" or with a blank
        time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return time;
}

} // namespace

ValueFormat::ValueFormat(const QString &format)
    : m_format(format)
{
    if (format.isEmpty()) {
        m_kind = Kind::None;
    } else if (isNumberFormat(format)) {
        m_kind = Kind::Number;
        const qsizetype point = format.indexOf(u'.');
        const QString wholePart = point < 0 ? format : format.left(point);
        m_decimals = point < 0 ? 0 : int(format.size() - point - 1);
        m_leastWholeDigits = int(wholePart.count(u'0'));
        m_grouped = wholePart.contains(u',');
    } else if (isDateFormat(format)) {
        m_kind = format.contains(u'H') || format.contains(u'h') ? Kind::DateTime : Kind::Date;
    } else if (isTimeFormat(format)) {
        m_kind = Kind::Time;
    } else {
        m_kind = Kind::Other;
    }
}

QString ValueFormat::apply(const QVariant &value, const QString &format)
{
    return ValueFormat(format).apply(value);
}

QString ValueFormat::apply(const QVariant &value) const
{
    switch (m_kind) {
    case Kind::None:
        return isNumeric(value) ? plainNumber(value.toDouble()) : value.toString();
    case Kind::Number: {
        if (isNumeric(value))
            return number(value.toDouble());
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QString();
        // A date is no amount, though "2024-03-05" starts with a number.
        if (!Numbers::hasLeadingNumber(text) || asDate(value).isValid())
            return text;
        return number(Numbers::leadingNumber(text));
    }
    case Kind::Date:
    case Kind::DateTime: {
        const QDate date = asDate(value);
        if (!date.isValid())
            return value.toString();
        if (m_kind == Kind::DateTime)
            return QDateTime(date, asTime(value)).toString(m_format);
        return date.toString(m_format);
    }
    case Kind::Time: {
        const QTime time = asTime(value);
        return time.isValid() ? time.toString(m_format) : value.toString();
    }
    case Kind::Other:
        break;
    }
    return value.toString();
}

QString ValueFormat::number(double value) const
{
    if (!std::isfinite(value))
        return QString();
    QString text = decimalText(value, m_decimals);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype textPoint = text.indexOf(u'.');
    QString whole = textPoint < 0 ? text : text.left(textPoint);
    const QString fraction = textPoint < 0 ? QString() : text.mid(textPoint);
    if (whole == QLatin1String("0") && m_leastWholeDigits == 0)
        whole.clear();
    if (whole.size() < m_leastWholeDigits)
        whole = whole.rightJustified(m_leastWholeDigits, u'0');
    if (m_grouped)
        whole = groupThousands(whole);
    const QString result = whole + fraction;
    return negative && hasNonZeroDigit(result) ? u'-' + result : result;
}

bool ValueFormat::isNumberFormat(const QString &format)
{
    static const QRegularExpression pattern(QStringLiteral("^[#0,]*(\\.[#0]*)?$"));
    return !format.isEmpty() && pattern.match(format).hasMatch();
}

bool ValueFormat::isDateFormat(const QString &format)
{
    return format.contains(u'd') || format.contains(u'M') || format.contains(u'y');
}

bool ValueFormat::isTimeFormat(const QString &format)
{
    static const QRegularExpression timeLetters(QStringLiteral("[Hhms]"));
    return !isDateFormat(format) && format.contains(timeLetters);
}

bool ValueFormat::isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double ValueFormat::toNumber(const QVariant &value)
{
    if (isNumeric(value))
        return value.toDouble();
    return Numbers::leadingNumber(value.toString());
}

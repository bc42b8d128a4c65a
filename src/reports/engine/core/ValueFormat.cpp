#include "ValueFormat.h"

#include "DbError.h"
#include "Money.h"
#include "Numbers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace ValueFormat {
namespace {

bool isNumeric(const QVariant &value)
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

// Rounded half to even as amounts are; a number beyond any amount is shown as the number it is.
QString fixed(double number, int decimals)
{
    try {
        return Money::fromDouble(number).format(decimals);
    } catch (const DbError &) {
        return QString::number(number, 'f', decimals);
    }
}

QString plainNumber(double number)
{
    // Four places at most, as amounts are kept; trailing zeros say nothing.
    QString text = fixed(number, 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (qsizetype index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0)
            grouped += u',';
        grouped += digits[index];
    }
    return grouped;
}

QString formatNumber(double number, const QString &format)
{
    const qsizetype point = format.indexOf(u'.');
    const QString wholePart = point < 0 ? format : format.left(point);
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const int leastWholeDigits = int(wholePart.count(u'0'));

    QString text = decimals <= 4 ? fixed(number, decimals) : QString::number(number, 'f', decimals);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype textPoint = text.indexOf(u'.');
    QString whole = textPoint < 0 ? text : text.left(textPoint);
    const QString fraction = textPoint < 0 ? QString() : text.mid(textPoint);
    if (whole == QLatin1String("0") && leastWholeDigits == 0)
        whole.clear();
    whole = whole.rightJustified(leastWholeDigits, u'0');
    if (wholePart.contains(u','))
        whole = groupThousands(whole);
    const QString result = whole + fraction;
    const bool allZero = !result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !allZero ? u'-' + result : result;
}

QDate asDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date;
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

bool isNumberFormat(const QString &format)
{
    static const QRegularExpression pattern(QStringLiteral("^[#0,]*(\\.[#0]*)?$"));
    return !format.isEmpty() && pattern.match(format).hasMatch();
}

bool isDateFormat(const QString &format)
{
    return format.contains(u'd') || format.contains(u'M') || format.contains(u'y');
}

bool isTimeFormat(const QString &format)
{
    static const QRegularExpression timeLetters(QStringLiteral("[Hhms]"));
    return !isDateFormat(format) && format.contains(timeLetters);
}

double toNumber(const QVariant &value)
{
    if (isNumeric(value))
        return value.toDouble();
    return Numbers::leadingNumber(value.toString());
}

QString apply(const QVariant &value, const QString &format)
{
    if (format.isEmpty())
        return isNumeric(value) ? plainNumber(value.toDouble()) : value.toString();
    if (isNumberFormat(format)) {
        if (value.isNull() || value.toString().trimmed().isEmpty())
            return QString();
        return formatNumber(toNumber(value), format);
    }
    if (isDateFormat(format)) {
        const QDate date = asDate(value);
        if (!date.isValid())
            return value.toString();
        if (format.contains(u'H') || format.contains(u'h'))
            return QDateTime(date, asTime(value)).toString(format);
        return date.toString(format);
    }
    if (isTimeFormat(format)) {
        const QTime time = asTime(value);
        return time.isValid() ? time.toString(format) : value.toString();
    }
    return value.toString();
}

} // namespace ValueFormat

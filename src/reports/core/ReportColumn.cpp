#include "ReportColumn.h"

#include "Money.h"

#include <QDate>

#include <cmath>

namespace {

// "2024-03-05" as "05/03/2024" without a trip through the calendar: a year of lines has a date
// on each. Empty when the text is not such a date.
QString isoDateAsTyped(const QString &text)
{
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-'
        || (text.size() > 10 && text[10] != u' ' && text[10] != u'T'))
        return QString();
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int at = starts[part]; at < starts[part] + lengths[part]; ++at) {
            if (!text[at].isDigit())
                return QString();
            parts[part] = parts[part] * 10 + text[at].digitValue();
        }
    }
    if (!QDate::isValid(parts[0], parts[1], parts[2]))
        return QString();
    const QChar typed[10]
        = {text[8], text[9], u'/', text[5], text[6], u'/', text[0], text[1], text[2], text[3]};
    return QString(typed, 10);
}

} // namespace

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double: {
        // Sums of stored amounts carry the noise of binary fractions: four places are all an
        // amount has.
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::abs(number) >= 9e14)
            break;
        QString text = Money::fromDouble(number).format(4);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    default:
        break;
    }
    return value.toString();
}

QString ReportColumn::text(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    switch (format) {
    case Format::Money: {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            return Money::fromDouble(number).format(2);
        break;
    }
    case Format::Date: {
        if (value.typeId() == QMetaType::QString) {
            const QString typed = isoDateAsTyped(value.toString());
            if (!typed.isEmpty())
                return typed;
        }
        const QDate date = value.typeId() == QMetaType::QDate
                               ? value.toDate()
                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        if (date.isValid())
            return date.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    }
    case Format::Plain:
        break;
    }
    return plainText(value);
}

#include "ReportColumn.h"

#include "Money.h"

#include <QDate>

#include <cmath>

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double) {
        // Sums of stored amounts carry the noise of binary fractions: four places are all an
        // amount has.
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            QString text = QString::number(Money::fromDouble(number).toDouble(), 'f', 4);
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
            return text == QLatin1String("-0") ? QStringLiteral("0") : text;
        }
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

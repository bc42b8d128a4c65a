#pragma once

#include <QString>
#include <QVariant>

// How a field is shown on a report page. Formats:
// - numbers: "#", "0", "," and "." as in "######0.00" or "#,##0.00": digits after the point are
//   the decimals (rounded half to even), zeros before it the least count of whole digits, a comma
//   groups thousands; "#" never pads;
// - dates and times: Qt's letters, as in "dd/MM/yyyy" or "HH:mm", for values that are dates or
//   times (ISO text as the data file stores them counts);
// - no format: the value as it is (numbers without needless trailing zeros).
// A format that does not apply to a value (a date format on a name, a number format on text
// that holds no number) shows the value as it is rather than a made-up date or a zero.
//
// A report formats every cell of every row, so a format is read once and then applied.
class ValueFormat
{
public:
    explicit ValueFormat(const QString &format = QString());

    QString apply(const QVariant &value) const;
    static QString apply(const QVariant &value, const QString &format);

    bool isNumber() const { return m_kind == Kind::Number; }
    bool isDate() const { return m_kind == Kind::Date; }
    bool isTime() const { return m_kind == Kind::Time; }

    static bool isNumberFormat(const QString &format);
    static bool isDateFormat(const QString &format); // holds d, M or y
    static bool isTimeFormat(const QString &format); // holds H, h, m or s and no date letter

    // The numeric value of a field: numbers as they are, text by its leading number, empty as 0.
    static double toNumber(const QVariant &value);
    static bool isNumeric(const QVariant &value);

private:
    enum class Kind { None, Number, Date, DateTime, Time, Other };

    QString number(double value) const;

    QString m_format;
    Kind m_kind = Kind::None;
    int m_decimals = 0;
    int m_leastWholeDigits = 0;
    bool m_grouped = false;
};

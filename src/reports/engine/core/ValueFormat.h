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
namespace ValueFormat {

QString apply(const QVariant &value, const QString &format);

bool isNumberFormat(const QString &format);
bool isDateFormat(const QString &format); // holds d, M or y
bool isTimeFormat(const QString &format); // holds H, h, m or s and no date letter

// The numeric value of a field: numbers as they are, text by its leading number, empty as 0.
double toNumber(const QVariant &value);

} // namespace ValueFormat

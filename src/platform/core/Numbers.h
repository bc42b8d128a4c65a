#pragma once

#include <QString>

// The one reading of numbers from text, used for everything typed on a screen or read from the
// settings file: blanks are skipped, the longest leading decimal number counts (a period is the
// decimal point), and text without one reads as 0.
namespace Numbers {

// The leading number in plain form ("-12.5", "0"); exact, so callers can round it themselves.
QString leadingNumberText(QStringView text);

double leadingNumber(QStringView text);

// The leading number rounded to a whole number, a half going to the even neighbour.
qint64 leadingWhole(QStringView text);

// True when the text holds no leading number at all (what "not a number" means to a user).
bool hasLeadingNumber(QStringView text);

qint64 roundHalfEven(double value);

} // namespace Numbers

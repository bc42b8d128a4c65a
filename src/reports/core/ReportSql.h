#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The values and pieces every report query binds and repeats. What differs between database
// engines (weekdays, date arithmetic, rounding) is SqlDialect's; the rest is written in the form
// every engine runs. Dates are stored as ISO text and times as "HH:mm:ss", so both compare as
// text.
namespace ReportSql {

QVariant date(const QDate &date); // "yyyy-MM-dd"
QVariant time(const QTime &time); // "HH:mm:ss"

// The piece "<column> BETWEEN ? AND ?" with its two values, for a period or a time window.
QString between(const QString &column);

} // namespace ReportSql

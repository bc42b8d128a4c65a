#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The few pieces of report SQL that differ between database engines, in one place; every other
// piece is written in the form SQLite and PostgreSQL both run (CASE WHEN, JOIN ... ON, bound
// values). Dates are stored as ISO text and times as "HH:mm:ss", so both compare as text.
namespace ReportSql {

QVariant date(const QDate &date); // "yyyy-MM-dd"
QVariant time(const QTime &time); // "HH:mm:ss"

// The weekday of a date column or expression, 1 for Sunday to 7 for Saturday (the numbering of
// the dname table).
QString weekday(const QString &dateExpression);

// A date column or expression moved by a number of days (a bound value or a literal).
QString addDays(const QString &dateExpression, const QString &days);

// The piece "<column> BETWEEN ? AND ?" with its two values, for a period or a time window.
QString between(const QString &column);

// An amount rounded to the four places amounts are kept with, so that a settled bill's due
// amount is exactly 0 whatever binary fractions the sum carried.
QString rounded(const QString &amountExpression);

} // namespace ReportSql

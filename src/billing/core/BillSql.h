#pragma once

#include <QString>

// The bill's figures as pieces of SQL, for the queries that read them from the stored rows, so
// that a report says what BillFigures says: how a bill's columns add up is written here once.
namespace BillSql {

// A line's value, quantity times rate, whatever its tax class. row names the table or the alias
// (a sum per bill or per day has the same columns).
QString lineValue(const QString &row);
// A line's share of its bill's net: its value and tax, less its discount, with its add-on.
QString lineNet(const QString &row);

// One row per bill among the lines the condition selects (a condition on `bill`, with ? for
// each value, given twice when the caller binds it twice): billno, bdate, customer, and the
// amount charged (charged) and round-off (roundoff) the billing library stored for it.
QString chargedBills(const QString &lineCondition);

} // namespace BillSql

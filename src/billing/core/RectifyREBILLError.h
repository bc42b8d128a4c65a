#pragma once

#include <QList>
#include <QSqlDatabase>

// A bill that now stands under a number of its own: it shared the number `from` with another.
struct BillRenumbering
{
    qint64 from = 0;
    qint64 to = 0;
};

// Our repair of the bill numbers whose lines hold more than one header, so that the snapshot of
// Bill Correction can be built again; one transaction, and no line is lost.
//
// Lines prepared together (the same date, time of the bill, table and table time) make one
// bill. Under a number that holds several bills, the bill of the number's first line keeps it
// and every other bill gets a new number above the highest. Then every line of a repaired bill
// takes its first line's header (persons, account, percentages, reference, KOT No.), except that
// a posted mark on any of its lines stays. Amounts are left as stored, so every bill total stays.
//
// Returns the bills that got new numbers, in order. Throws DbError.
QList<BillRenumbering> RectifyREBILLError(const QSqlDatabase &db);

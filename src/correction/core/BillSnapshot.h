#pragma once

#include "DbError.h"
#include "RecordCursor.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

// The snapshot Bill Correction browses: tmpbill, one row per bill (the header its lines share),
// with the unique index tmpbno on billno, so that a bill number holding two headers (two bills
// under one number, or lines that disagree) is caught as a duplicate.
//
// Rebuilding it from every bill row at each opening takes long on a year's bills, so it is kept
// up to date instead: triggers on bill note the number of every bill written since
// (tmpbillchanged), and an opening rebuilds only those bills' rows. The first opening, or one
// that finds the snapshot or its triggers missing, rebuilds it all. Opened once, the browsing
// reads only tmpbill: a bill prepared meanwhile shows at the next opening, while the
// correction's own writes set the bill's row at once, in their transactions. An opening that
// finds nothing changed writes nothing.
//
// The screen reads the snapshot by bill number, a window at a time (RecordCursor), and shows a
// bill's place among all of them: tmpbillblocks keeps how many bills each block of numbers
// holds, so that the place is found without counting every bill before it.
class BillSnapshot
{
public:
    // Bill numbers whose lines hold more than one header; nothing of the snapshot changed.
    struct Conflict
    {
        DbError failure; // the engine's number, our description naming the bills
        QList<qint64> billNumbers;
    };

    explicit BillSnapshot(const QSqlDatabase &db);

    // Brings tmpbill to what bill holds now, in one transaction. Throws DbError on any other
    // failure.
    std::optional<Conflict> bringUpToDate();

    // A step of the caller's transaction, after it wrote the bill: its row set from its lines,
    // or removed when none is left. A bill whose lines disagree keeps its row and its change
    // mark, for the next opening to report.
    void refreshBill(qint64 billNo);

    // The record set the screen browses, in bill-number order, read by bill number.
    static RecordCursor::Query browseQuery();
    // How many bills of the snapshot have a number below the one given (all of them without).
    static qint64 billsBelow(const QSqlDatabase &db, std::optional<qint64> billNo);
    bool holds(qint64 billNo) const;

    // The bill numbers whose lines hold more than one header: among every bill, or among those
    // changed since the last opening.
    QList<qint64> conflictingBills(bool changedOnly = false) const;

private:
    bool isKept() const;
    void rebuild();
    void applyChanges();

    QSqlDatabase m_db;
};

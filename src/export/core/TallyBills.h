#pragma once

#include "ExportPeriod.h"
#include "TallyBill.h"
#include "TallyVoucher.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// What the Tally export reads from and writes to the company file. Throws DbError.
class TallyBills
{
public:
    explicit TallyBills(const QSqlDatabase &db);

    // The bills of the period by date and number; those posted already only when asked.
    QList<TallyBill> list(const ExportPeriod &period, bool withPosted) const;

    // The bill as vouchers (one, unless its lines disagree on date or customer); none when
    // there is no such bill or its customer is missing. Each carries its REMOTEID; the first
    // bill ever sent gives the data file its identity (TallyIdentity).
    QList<TallyVoucher> vouchers(qint64 billNo) const;

    void markPosted(qint64 billNo) const;
    // Whether every line of the bill carries the posted mark, as the list counts it.
    bool isPosted(qint64 billNo) const;

    // The names of every customer that has one, as Tally's party ledgers.
    QStringList partyNames() const;

private:
    QSqlDatabase m_db;
};

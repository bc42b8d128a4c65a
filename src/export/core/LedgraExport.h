#pragma once

#include "ExportPeriod.h"
#include "LedgraLine.h"

#include <QSqlDatabase>
#include <QString>

// The Ledgra section of orvan.ini, read at the start of every export.
struct LedgraSettings
{
    QString dataFile;
    QString salesAccount;
    QString taxAccount;

    static LedgraSettings read();
};

// Writes the sales of a period as journal rows into Ledgra's data file: per day and customer
// account what the bills charged (debits), per day the tax (credits), all
// under the next record and voucher numbers (every row belongs to the one sales account, so
// one export is one voucher) in Ledgra's trans and trans1, and the 'S' voucher counter in
// entype moved on. Ledgra's file takes all of it in one transaction or none of it; the company
// file records the export as a batch (see LedgraBatches), so that a period is not exported
// twice, not even when the program died between the two files, nor when two counters export
// at once (one export of a company at a time: ExportLock). The lines are kept in the work table
// tmpledgra once they are in Ledgra.
class LedgraExport
{
public:
    struct Outcome
    {
        bool exported = false;
        QString message; // "Update sucessfull", or why nothing was written
        QString voucher; // the voucher number used, prefix included
        int lines = 0;   // journal lines written to trans1
    };

    explicit LedgraExport(const QSqlDatabase &db);

    // How long a run waits for another export to Ledgra of the company to finish.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // Throws DbError when a statement fails (a file locked, a table or column missing); neither
    // file then keeps any part of the export.
    Outcome run(const ExportPeriod &period,
                const LedgraSettings &settings = LedgraSettings::read()) const;

private:
    QList<LedgraLine> sums(const ExportPeriod &period, qint64 salesAccount, qint64 taxAccount) const;

    QSqlDatabase m_db;
    int m_lockWaitMs;
};

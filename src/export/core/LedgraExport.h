#pragma once

#include "ExportPeriod.h"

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
// account the bills' amounts with tax less discount (debits), per day the tax (credits). The
// sums are gathered in the work table tmpledgra, all under the next record and voucher numbers
// (every row belongs to the one sales account, so one export is one voucher), then copied into
// Ledgra's trans and trans1, and the 'S' voucher counter in entype is moved on. Everything runs
// in one transaction over both files: either all of it is written or neither file changes.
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

    // Throws DbError when a statement fails (a file locked, a table or column missing); the
    // transaction is then rolled back.
    Outcome run(const ExportPeriod &period,
                const LedgraSettings &settings = LedgraSettings::read()) const;

private:
    void gatherSums(const ExportPeriod &period, qint64 salesAccount, qint64 taxAccount) const;
    bool accountsDefined() const;
    int copyToLedgra() const; // returns the lines written

    QSqlDatabase m_db;
};

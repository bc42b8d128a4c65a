#pragma once

#include "CompanyLock.h"

#include <QSqlDatabase>
#include <QString>

// One export of a company to one accounting product at a time, whichever counter, program or
// process starts it: the second waits for the first a while, then is turned away with a
// message naming it (the user, the machine, the program and its process, and since when).
class ExportLock
{
public:
    enum class Target { Tally, Ledgra };

    // Throws DbError when the company's data cannot be reached.
    ExportLock(const QSqlDatabase &db, Target target, int waitMs);

    bool held() const { return m_lock.held(); }
    // Why the export cannot run now; empty when the lock is held.
    QString refusal() const;

    // How the holder is described to the one it turns away.
    static QString thisRun();

private:
    Target m_target;
    CompanyLock m_lock;
};

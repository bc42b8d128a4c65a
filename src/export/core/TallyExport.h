#pragma once

#include "ExportPeriod.h"
#include "TallyBill.h"
#include "TallyPost.h"
#include "TallyServer.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>

// The outcome of posting one bill.
struct BillPost
{
    qint64 billNo = 0;
    TallyPost post;
};

// Hands the restaurant's parties and bills to Tally: each message is written as a file in the
// program folder (Party.xml, Sales.xml), then posted; a bill is marked posted only once Tally has
// taken it without errors. Widget-free, for the screen and the command line alike. Database and
// file failures throw DbError; what Tally answers comes back as a TallyPost.
class TallyExport
{
public:
    using Progress = std::function<void(const BillPost &done, int position, int count)>;

    explicit TallyExport(const QSqlDatabase &db,
                         const TallyServer &server = TallyServer::fromSettings());

    static QString partyFile();
    static QString salesFile();

    QList<TallyBill> listBills(const ExportPeriod &period, bool withPosted) const;

    // Writes Party.xml with every named customer; returns its path.
    QString writeParties() const;
    TallyPost postParties() const; // writes and posts them

    // Writes Sales.xml for the bill, posts it and marks the bill posted when Tally accepts it.
    TallyPost PostBillToTally(qint64 billNo) const;

    // Every bill of the period, one after the other; a failure of one bill does not stop the
    // others. Throws DbError only when the bills cannot be listed.
    QList<BillPost> postBills(const ExportPeriod &period,
                              bool withPosted,
                              const Progress &progress = {}) const;

private:
    QSqlDatabase m_db;
    TallyServer m_server;
};

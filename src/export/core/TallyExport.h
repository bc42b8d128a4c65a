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
// data folder (Party.xml, Sales.xml), then posted; a bill is marked posted only once Tally has
// taken it without errors. Widget-free, for the screen and the command line alike. Database and
// file failures throw DbError; what Tally answers comes back as a TallyPost.
//
// One object is one run (the command line's, or the screen's from one listing to the next).
// Once Tally has let a post run out of time, the run sends it nothing more: each further post
// would wait as long for nothing, so it is refused at once as not sent.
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
    TallyPost postParties(); // writes and posts them
    // Posts a message file written before (Party.xml, once the user has chosen to send it).
    TallyPost postFile(const QString &path);

    // Writes Sales.xml for the bill, posts it and marks the bill posted when Tally accepts it.
    TallyPost PostBillToTally(qint64 billNo);

    // Every bill of the period, one after the other; a failure of one bill does not stop the
    // others. Throws DbError only when the bills cannot be listed.
    QList<BillPost> postBills(const ExportPeriod &period,
                              bool withPosted,
                              const Progress &progress = {});

private:
    TallyPost notSent() const;

    QSqlDatabase m_db;
    TallyServer m_server;
    bool m_stopped = false;
};

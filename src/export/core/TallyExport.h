#pragma once

#include "ExportPeriod.h"
#include "TallyBill.h"
#include "TallyPost.h"
#include "TallyServer.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class ExportLock;

// The outcome of posting one bill.
struct BillPost
{
    qint64 billNo = 0;
    TallyPost post;
};

// A message for Tally as written to its file in the data folder: what is posted is the text, so
// that a file written over meanwhile (by another company's run) never sends another message.
struct TallyMessage
{
    QString path;
    QByteArray text;
};

// Hands the restaurant's parties and bills to Tally: each message is written as a file in the
// data folder (Party.xml, Sales.xml) for the record, and its text posted; a bill is marked
// posted only once Tally has taken it without errors. Widget-free, for the screen and the
// command line alike. Database and file failures throw DbError; what Tally answers comes back
// as a TallyPost.
//
// One export of a company sends to Tally at a time (ExportLock): each post takes the company's
// Tally export for itself, waiting a while for another run to finish, unless the run holds it
// already (holdExport(): the command line's whole run). A post turned away is failed with
// TallyErrors::Busy, naming the run that holds it.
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
    ~TallyExport();

    static QString partyFile();
    static QString salesFile();

    QList<TallyBill> listBills(const ExportPeriod &period, bool withPosted) const;

    // Keeps the company's Tally export to this run until the object goes. Returns why it
    // cannot be had (another run holds it longer than the wait); empty once held.
    QString holdExport();
    // How long a post waits for another run to finish: by default a little longer than one post
    // of Tally's may take.
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }

    // Writes Party.xml with every named customer.
    TallyMessage writeParties() const;
    TallyPost postParties(); // writes and posts them
    // Posts a message written before (Party.xml, once the user has chosen to send it).
    TallyPost postMessage(const TallyMessage &message);

    // Writes Sales.xml for the bill, posts it and marks the bill posted when Tally accepts it.
    TallyPost PostBillToTally(qint64 billNo);
    // The same for a bill as it was listed: one listed as not posted that another run has posted
    // since is not sent again.
    TallyPost PostBillToTally(const TallyBill &listed);

    // Every bill of the period, one after the other, the export held for the whole run; a
    // failure of one bill does not stop the others. Throws DbError when the bills cannot be
    // listed, or (TallyErrors::Busy) when another run holds the export.
    QList<BillPost> postBills(const ExportPeriod &period,
                              bool withPosted,
                              const Progress &progress = {});

private:
    class Turn;

    TallyPost post(const QByteArray &text);
    TallyPost postBill(qint64 billNo);
    TallyPost notSent() const;

    QSqlDatabase m_db;
    TallyServer m_server;
    bool m_stopped = false;
    int m_lockWaitMs;
    std::unique_ptr<ExportLock> m_held; // the whole run's, once holdExport() has it
};

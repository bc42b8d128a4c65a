#include "TallyExport.h"

#include "DbError.h"
#include "ExportLock.h"
#include "PrivateFile.h"
#include "ProgramPaths.h"
#include "TallyBills.h"
#include "TallyMessages.h"
#include "TallyPoster.h"

#include <QSaveFile>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    // The sales and the customers are the company's own: for its owner's eyes only.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFile::permissions())
        || file.write(text) != text.size() || !file.commit())
        throw DbError(TallyErrors::FileNotWritable,
                      QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

// A little longer than one post of another run may take, so that a single bill sent from the
// screen never turns away the nightly run, nor the other way round.
constexpr int LockMarginMs = 2000;

} // namespace

// The company's Tally export for one step of the run, unless the run holds it already.
class TallyExport::Turn
{
public:
    explicit Turn(TallyExport &run)
    {
        if (!run.m_held)
            m_lock = std::make_unique<ExportLock>(run.m_db,
                                                  ExportLock::Target::Tally,
                                                  run.m_lockWaitMs);
    }
    bool held() const { return !m_lock || m_lock->held(); }
    QString refusalText() const { return m_lock ? m_lock->refusal() : QString(); }
    TallyPost refusal() const { return TallyPost::failed(TallyErrors::Busy, refusalText()); }

private:
    std::unique_ptr<ExportLock> m_lock;
};

TallyExport::TallyExport(const QSqlDatabase &db, const TallyServer &server)
    : m_db(db)
    , m_server(server)
    , m_lockWaitMs(server.timeLimitMs + LockMarginMs)
{}

TallyExport::~TallyExport() = default;

QString TallyExport::partyFile()
{
    return ProgramPaths::dataFile(QStringLiteral("Party.xml"));
}

QString TallyExport::salesFile()
{
    return ProgramPaths::dataFile(QStringLiteral("Sales.xml"));
}

QList<TallyBill> TallyExport::listBills(const ExportPeriod &period, bool withPosted) const
{
    return TallyBills(m_db).list(period, withPosted);
}

QString TallyExport::holdExport()
{
    if (m_held)
        return {};
    auto lock = std::make_unique<ExportLock>(m_db, ExportLock::Target::Tally, m_lockWaitMs);
    if (!lock->held())
        return lock->refusal();
    m_held = std::move(lock);
    return {};
}

TallyMessage TallyExport::writeParties() const
{
    const TallyMessage message{partyFile(),
                               TallyMessages::parties(TallyBills(m_db).partyNames(),
                                                      TallyLedgers::read())};
    writeFile(message.path, message.text);
    return message;
}

TallyPost TallyExport::postParties()
{
    const Turn turn(*this);
    if (!turn.held())
        return turn.refusal();
    return post(writeParties().text);
}

TallyPost TallyExport::postMessage(const TallyMessage &message)
{
    const Turn turn(*this);
    if (!turn.held())
        return turn.refusal();
    return post(message.text);
}

TallyPost TallyExport::post(const QByteArray &text)
{
    if (m_stopped)
        return notSent();
    const TallyPost post = TallyPoster::post(text, m_server);
    if (post.number == TallyErrors::NoAnswer)
        m_stopped = true;
    return post;
}

TallyPost TallyExport::notSent() const
{
    return TallyPost::failed(TallyErrors::NotSent,
                             QStringLiteral("Not sent: Tally did not answer within %1 seconds (%2) "
                                            "a moment ago, so nothing more is sent to it in this "
                                            "run")
                                 .arg(QString::number(m_server.timeLimitMs / 1000.0),
                                      m_server.where()));
}

TallyPost TallyExport::PostBillToTally(qint64 billNo)
{
    const Turn turn(*this);
    if (!turn.held())
        return turn.refusal();
    return postBill(billNo);
}

TallyPost TallyExport::PostBillToTally(const TallyBill &listed)
{
    const Turn turn(*this);
    if (!turn.held())
        return turn.refusal();
    // Read again under the lock: the other run may have taken the bill while this one waited.
    if (!listed.posted && TallyBills(m_db).isPosted(listed.billNo))
        return TallyPost::failed(TallyErrors::PostedMeanwhile,
                                 QStringLiteral("Bill %1 was posted to Tally by another export "
                                                "since it was listed: it was not sent again")
                                     .arg(listed.billNo));
    return postBill(listed.billNo);
}

TallyPost TallyExport::postBill(qint64 billNo)
{
    const TallyBills bills(m_db);
    const QList<TallyVoucher> vouchers = bills.vouchers(billNo);
    // An empty message would be "accepted" and the bill marked posted with nothing sent.
    if (vouchers.isEmpty())
        return TallyPost::failed(TallyErrors::BillNotFound,
                                 QStringLiteral("Bill %1 was not found with its customer; nothing "
                                                "was sent to Tally")
                                     .arg(billNo));
    const QByteArray text = TallyMessages::sales(vouchers);
    writeFile(salesFile(), text);
    const QString xmlError = TallyPoster::xmlError(text);
    if (!xmlError.isEmpty())
        return TallyPost::failed(TallyErrors::NotXml,
                                 QStringLiteral("The voucher of bill %1 (customer %2) is not "
                                                "well-formed XML (%3); nothing was sent to Tally")
                                     .arg(QString::number(billNo),
                                          vouchers.first().party,
                                          xmlError));
    TallyPost post = this->post(text);
    if (!post.accepted()) {
        const QString setting = vouchers.first().ledgers.settingNaming(post.message);
        if (!setting.isEmpty())
            post.message += QStringLiteral(" (the ledger %1 of orvan.ini names: send Export "
                                           "Parties to Tally, or name a ledger it has)")
                                .arg(setting);
        return post;
    }
    try {
        bills.markPosted(billNo);
    } catch (const DbError &error) {
        return TallyPost::failed(TallyErrors::NotMarkedPosted,
                                 QStringLiteral("Tally took bill %1, but it could not be marked "
                                                "posted here (%2); sent again, it alters the "
                                                "voucher Tally holds")
                                     .arg(QString::number(billNo), error.text()));
    }
    return post;
}

QList<BillPost> TallyExport::postBills(const ExportPeriod &period,
                                       bool withPosted,
                                       const Progress &progress)
{
    const Turn turn(*this);
    if (!turn.held())
        throw DbError(TallyErrors::Busy, turn.refusalText());
    // Listed under the lock: no other run posts these bills until this one is done.
    const QList<TallyBill> bills = listBills(period, withPosted);
    QList<BillPost> done;
    for (const TallyBill &bill : bills) {
        BillPost outcome{bill.billNo, {}};
        try {
            outcome.post = postBill(bill.billNo);
        } catch (const DbError &error) {
            outcome.post = {TallyPost::Result::Failed, error.text()};
        }
        done.append(outcome);
        if (progress)
            progress(outcome, int(done.size()), int(bills.size()));
    }
    return done;
}

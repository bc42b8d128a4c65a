#include "TallyExport.h"

#include "DbError.h"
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

} // namespace

TallyExport::TallyExport(const QSqlDatabase &db, const TallyServer &server)
    : m_db(db)
    , m_server(server)
{}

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

QString TallyExport::writeParties() const
{
    const QString path = partyFile();
    writeFile(path, TallyMessages::parties(TallyBills(m_db).partyNames(), TallyLedgers::read()));
    return path;
}

TallyPost TallyExport::postParties()
{
    return postFile(writeParties());
}

TallyPost TallyExport::postFile(const QString &path)
{
    if (m_stopped)
        return notSent();
    const TallyPost post = PostXmlFile(path, m_server);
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
    const TallyBills bills(m_db);
    const QList<TallyVoucher> vouchers = bills.vouchers(billNo);
    // An empty message would be "accepted" and the bill marked posted with nothing sent.
    if (vouchers.isEmpty())
        return TallyPost::failed(TallyErrors::BillNotFound,
                                 QStringLiteral("Bill %1 was not found with its customer; nothing "
                                                "was sent to Tally")
                                     .arg(billNo));
    const QString path = salesFile();
    writeFile(path, TallyMessages::sales(vouchers));
    TallyPost post = postFile(path);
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
    const QList<TallyBill> bills = listBills(period, withPosted);
    QList<BillPost> done;
    for (const TallyBill &bill : bills) {
        BillPost outcome{bill.billNo, {}};
        try {
            outcome.post = PostBillToTally(bill.billNo);
        } catch (const DbError &error) {
            outcome.post = {TallyPost::Result::Failed, error.text()};
        }
        done.append(outcome);
        if (progress)
            progress(outcome, int(done.size()), int(bills.size()));
    }
    return done;
}

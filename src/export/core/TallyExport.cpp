#include "TallyExport.h"

#include "DbError.h"
#include "ProgramFolder.h"
#include "TallyBills.h"
#include "TallyMessages.h"
#include "TallyPoster.h"

#include <QSaveFile>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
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
    return ProgramFolder::filePath(QStringLiteral("Party.xml"));
}

QString TallyExport::salesFile()
{
    return ProgramFolder::filePath(QStringLiteral("Sales.xml"));
}

QList<TallyBill> TallyExport::listBills(const ExportPeriod &period, bool withPosted) const
{
    return TallyBills(m_db).list(period, withPosted);
}

QString TallyExport::writeParties() const
{
    const QString path = partyFile();
    writeFile(path, TallyMessages::parties(TallyBills(m_db).partyNames()));
    return path;
}

TallyPost TallyExport::postParties() const
{
    return PostXmlFile(writeParties(), m_server);
}

TallyPost TallyExport::PostBillToTally(qint64 billNo) const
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
    const TallyPost post = PostXmlFile(path, m_server);
    if (!post.accepted())
        return post;
    try {
        bills.markPosted(billNo);
    } catch (const DbError &error) {
        return TallyPost::failed(TallyErrors::NotMarkedPosted,
                                 QStringLiteral("Tally took bill %1, but it could not be marked "
                                                "posted here (%2): do not post it again")
                                     .arg(QString::number(billNo), error.text()));
    }
    return post;
}

QList<BillPost> TallyExport::postBills(const ExportPeriod &period,
                                       bool withPosted,
                                       const Progress &progress) const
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

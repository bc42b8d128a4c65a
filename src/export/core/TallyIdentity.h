#pragma once

#include <QSqlDatabase>
#include <QString>

// Who this data file's bills are to Tally. Tally tells a voucher sent again from a new one only
// by its REMOTEID: it alters the voucher it holds under that id, or creates one. So a bill's id
// must stay the same for as long as the data file lives (a renamed company keeps it) and be
// shared by no bill of another company: a random number made when the first bill is sent and
// kept in the data file, followed by the bill's number.
class TallyIdentity
{
public:
    // The data file's identity, made and kept when it has none yet. Throws DbError.
    static TallyIdentity of(const QSqlDatabase &db);

    // "Orvan-1a2b3c4d-101". position counts the vouchers of a bill whose lines disagree on its
    // date or customer: 0 for the first (in practice the only one).
    QString voucherId(qint64 billNo, int position = 0) const;

private:
    explicit TallyIdentity(QString fileId);

    QString m_fileId;
};

#include "LedgraFile.h"

#include "DataFile.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

LedgraFile::LedgraFile(const QString &path)
    : m_path(path)
{
    if (path.trimmed().isEmpty()) {
        m_refusal = QStringLiteral("No Ledgra data file is set: put its full path in "
                                   "LedgraDataFile of the [Ledgra] section of orvan.ini.");
        return;
    }
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile()) {
        m_refusal = QStringLiteral("The Ledgra data file %1 was not found.").arg(path);
        return;
    }
    m_db = DataFile::openOther(path);
}

LedgraFile::~LedgraFile()
{
    if (!m_db.isValid())
        return;
    if (m_open)
        rollback();
    DataFile::close(m_db);
}

void LedgraFile::begin()
{
    Sql::exec(m_db, SqlDialect::beginWrite(m_db));
    m_open = true;
}

void LedgraFile::commit()
{
    Sql::exec(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}

void LedgraFile::rollback()
{
    // Failures are no news here: what was not committed is not in the file.
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    m_open = false;
}

std::optional<LedgraNumbers> LedgraFile::nextNumbers() const
{
    LedgraNumbers numbers;
    numbers.record = Sql::scalar(m_db,
                                 QStringLiteral("SELECT COALESCE(MAX(recno), 0) + 1 FROM trans"))
                         .toLongLong();
    QSqlQuery type = Sql::exec(m_db,
                               QStringLiteral(
                                   "SELECT lastno, prefix FROM entype WHERE code = 'S'"));
    if (!type.next())
        return std::nullopt;
    numbers.voucherNo = type.value(0).toLongLong() + 1;
    numbers.voucher = type.value(1).toString() + QString::number(numbers.voucherNo);
    return numbers;
}

int LedgraFile::write(const QList<LedgraLine> &lines, const LedgraNumbers &numbers) const
{
    QSet<QDate> days;
    int written = 0;
    for (const LedgraLine &line : lines) {
        // Lines of no or negative amount are left out, and so is a day that has only those.
        if (line.amount <= Money())
            continue;
        if (!days.contains(line.date)) {
            days.insert(line.date);
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO trans (entype, recno, tdate, vouch_no, accode) "
                                     "VALUES ('S', ?, ?, ?, ?)"),
                      {numbers.record,
                       line.date.toString(Qt::ISODate),
                       numbers.voucher,
                       line.salesAccount});
        }
        // Ledgra keeps whole units; the half goes to the even neighbour, as every rounding here.
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO trans1 (ref, accode, amount, dr_cr, bnarrat) "
                                 "VALUES (?, ?, ?, ?, NULL)"),
                  {numbers.record,
                   line.otherAccount,
                   line.amount.roundedWhole(),
                   line.debitOrCredit});
        ++written;
    }
    Sql::exec(m_db,
              QStringLiteral("UPDATE entype SET lastno = ? WHERE code = 'S'"),
              {numbers.voucherNo});
    return written;
}

bool LedgraFile::holds(const LedgraNumbers &numbers, int lines) const
{
    // The record number and the voucher alone could be Ledgra's own, given again after an
    // export that never committed; its count of lines as well makes it this export's.
    const bool head = Sql::scalar(m_db,
                                  QStringLiteral("SELECT 1 FROM trans WHERE entype = 'S' AND "
                                                 "recno = ? AND vouch_no = ?"),
                                  {numbers.record, numbers.voucher})
                          .isValid();
    return head
           && Sql::scalar(m_db,
                          QStringLiteral("SELECT count(*) FROM trans1 WHERE ref = ?"),
                          {numbers.record})
                      .toInt()
                  == lines;
}

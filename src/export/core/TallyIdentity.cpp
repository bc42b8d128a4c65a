#include "TallyIdentity.h"

#include "Sql.h"

#include <QRandomGenerator>

#include <limits>

namespace {

// DocCounter keeps the data file's numbers by kind; this row holds the random one. It fits a
// 32-bit column, as every whole-number column of the data file does.
const QString IdentityKind = QStringLiteral("TALLYID");

QVariant storedNumber(const QSqlDatabase &db)
{
    // The least, should two counters ever have made one at the same moment: all agree on it.
    return Sql::scalar(db,
                       QStringLiteral("SELECT MIN(Counter) FROM DocCounter WHERE DocType = ?"),
                       {IdentityKind});
}

} // namespace

TallyIdentity::TallyIdentity(QString fileId)
    : m_fileId(std::move(fileId))
{}

TallyIdentity TallyIdentity::of(const QSqlDatabase &db)
{
    QVariant number = storedNumber(db);
    if (number.isNull()) {
        const qint64 made = QRandomGenerator::system()->bounded(1, std::numeric_limits<int>::max());
        Sql::exec(db,
                  QStringLiteral("INSERT INTO DocCounter (DocType, Counter) SELECT ?, ? "
                                 "WHERE NOT EXISTS (SELECT 1 FROM DocCounter WHERE DocType = ?)"),
                  {IdentityKind, made, IdentityKind});
        number = storedNumber(db);
    }
    return TallyIdentity(
        QStringLiteral("Orvan-%1").arg(number.toLongLong(), 8, 16, QLatin1Char('0')));
}

QString TallyIdentity::voucherId(qint64 billNo, int position) const
{
    const QString id = m_fileId + u'-' + QString::number(billNo);
    return position == 0 ? id : id + u'-' + QString::number(position + 1);
}

#include "InvoicePrintLog.h"

#include "Clock.h"
#include "Numbers.h"
#include "Sql.h"

namespace {
constexpr int BillNumberStart = 9; // the tenth character
constexpr int BillNumberLength = 10;
} // namespace

QString InvoicePrintLog::tag(Location location, qint64 billNo)
{
    const QString prefix = location == Location::TransactionEntries ? QStringLiteral("Invoice -")
                                                                    : QStringLiteral("Invoice1-");
    return prefix + u' ' + QString::number(billNo);
}

std::optional<InvoicePrintLog::Bill> InvoicePrintLog::readTag(const QString &tag)
{
    Location location;
    if (tag.startsWith(QLatin1String("Invoice ")))
        location = Location::TransactionEntries;
    else if (tag.startsWith(QLatin1String("Invoice1")))
        location = Location::BillCorrection;
    else
        return std::nullopt;
    const QStringView number = QStringView(tag).mid(BillNumberStart, BillNumberLength);
    // A tag without a bill number names no bill: a row for bill 0 would count nothing real.
    if (!Numbers::hasLeadingNumber(number) || Numbers::leadingWhole(number) <= 0)
        return std::nullopt;
    return Bill{location, Numbers::leadingWhole(number)};
}

void InvoicePrintLog::write(
    const QSqlDatabase &db, Location location, Mode mode, qint64 billNo, const QString &userId)
{
    const QDateTime now = Clock::now();
    Sql::exec(db,
              QStringLiteral("INSERT INTO InvoicePrintRep(PDate, PTime, USID, Location, Mode, "
                             "RegNo) VALUES (?, ?, ?, ?, ?, ?)"),
              {now.date().toString(Qt::ISODate),
               now.time().toString(QStringLiteral("HH:mm")),
               userId,
               int(location),
               int(mode),
               billNo});
}

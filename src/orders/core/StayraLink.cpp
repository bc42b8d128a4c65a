#include "StayraLink.h"

#include "DataFile.h"
#include "DatabaseKeys.h"
#include "Settings.h"
#include "Sql.h"

#include <QRegularExpression>

namespace StayraLink {

bool isRoom(const QString &tableName)
{
    return tableName.size() == 3;
}

QString databasePath(const QString &connectionText)
{
    static const QRegularExpression dataSource(QStringLiteral("data source\\s*=\\s*([^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = dataSource.match(connectionText);
    return (match.hasMatch() ? match.captured(1) : connectionText).trimmed();
}

Lookup findGuest(const QString &room)
{
    Lookup lookup;
    const QString connectionText = ReadIniValue(DatabaseKeys::StayraDsn);
    if (connectionText.isEmpty())
        return lookup;
    try {
        QSqlDatabase hotel = DataFile::openExisting(databasePath(connectionText),
                                                    DataFile::Access::ReadOnly);
        try {
            QSqlQuery guest = Sql::exec(hotel,
                                        QStringLiteral(
                                            "select cname, fdisc from checkin, roommast where "
                                            "checkin.roomno = roommast.rocode and "
                                            "(checkin.status = '' or checkin.status is null) and "
                                            "roommast.roname = ?"),
                                        {room});
            if (guest.next()) {
                lookup.status = Status::Found;
                lookup.guestName = guest.value(0).toString();
                lookup.guestDiscount = Money::fromDouble(guest.value(1).toDouble());
            } else {
                lookup.status = Status::NotFound;
            }
        } catch (...) {
            DataFile::close(hotel);
            throw;
        }
        DataFile::close(hotel);
    } catch (const DbError &error) {
        lookup.status = Status::Failed;
        lookup.error = error;
    }
    return lookup;
}

QString failureMessage(const Lookup &lookup)
{
    return lookup.status == Status::NotConfigured
               ? QStringLiteral("Stayra Connection string not found...")
               : lookup.error.text();
}

} // namespace StayraLink

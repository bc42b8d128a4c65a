#pragma once

#include "DbError.h"
#include "Money.h"

#include <QString>

// The hotel product's database, read to charge room service to the guest staying in a room.
// Database/StayraDSN names the hotel's SQLite file (a bare path, or a connection text with
// "Data Source="); each look-up opens it read-only, asks, and closes it again.
namespace StayraLink {

enum class Status { Found, NotFound, NotConfigured, Failed };

struct Lookup
{
    Status status = Status::NotConfigured;
    QString guestName;
    Money guestDiscount;
    DbError error; // Failed
};

// A table whose name has exactly three characters is a hotel room.
bool isRoom(const QString &tableName);

QString databasePath(const QString &connectionText);

Lookup findGuest(const QString &room);

// What to tell the cashier when the hotel could not be asked (no setting, or its file failed).
QString failureMessage(const Lookup &lookup);

} // namespace StayraLink

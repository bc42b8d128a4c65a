#pragma once

#include "DbError.h"
#include "Money.h"

#include <QString>

#include <chrono>

// The hotel product's database, read to charge room service to the guest staying in a room.
// Database/StayraDSN names the hotel's SQLite file (a bare path, or a connection text with
// "Data Source="); each look-up opens it read-only, asks, and closes it again. Only a regular
// file is opened, and a look-up that takes longer than its limit (a file on a network folder
// that hangs) is given up, so that the counter never waits on the hotel.
namespace StayraLink {

enum class Status { Found, NotFound, NotConfigured, Failed };

// The failure of a look-up that did not answer in time.
constexpr int NoAnswer = 20301;
constexpr std::chrono::milliseconds AnswerLimit{3000};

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

Lookup findGuest(const QString &room, std::chrono::milliseconds limit = AnswerLimit);

// What to tell the cashier when the hotel could not be asked (no setting, or its file failed).
QString failureMessage(const Lookup &lookup);

} // namespace StayraLink

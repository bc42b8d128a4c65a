#pragma once

#include "OrdersFixture.h"

class TransactionEntryScreen;

// The orders fixture signed in, with a hotel room "101", the room-service account and the
// Transaction Entries screen open on it; the hotel's file is made on demand.
class TransactionFixture : public OrdersFixture
{
public:
    TransactionFixture();
    ~TransactionFixture();

    TransactionEntryScreen *screen = nullptr;

    // A hotel file where room 101 has a guest (or none) and the setting naming it.
    void makeHotel(bool guestInRoom);
    // A new screen, as when it is opened again after the data changed.
    void reopenScreen();
    // Opens the order panel on the occupied table of that name.
    void openTable(const QString &tableName);
    QString text(const QString &objectName) const;
};

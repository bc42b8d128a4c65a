#pragma once

#include "PasswordStore.h"
#include "ServerDatabase.h"

#include <QString>

#include <functional>
#include <memory>

// The passwords of database servers that a cashier chose to keep in this computer's keyring, one
// entry per user and server. libpq finds ~/.pgpass and PGPASSWORD itself; the keyring is the
// third place, asked once per server and run, on the program's own thread and for a second at
// most, so that a desktop without a keyring never slows the logon. Connections opened later (a
// report's own thread, the next logon) reuse that answer.
namespace ServerPasswords {

// A keyring entry by its name; the tests put one in memory.
using StoreFor = std::function<std::unique_ptr<PasswordStore>(const QString &entry)>;

// Makes the storage library ask here whenever it opens a server. Without storeFor, the keyring.
void install(StoreFor storeFor = {});

// The kept password for the address's user and server; empty when none is kept or the keyring
// does not answer in time.
QString lookup(const ServerDatabase::Address &address);

// Keeps password in the keyring and, at once, for the rest of this run.
void keep(const ServerDatabase::Address &address, const QString &password);

// The keyring entry's name: the address without options, as messages show it.
QString entryOf(const ServerDatabase::Address &address);

} // namespace ServerPasswords

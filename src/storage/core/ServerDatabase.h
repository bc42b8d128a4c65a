#pragma once

#include "DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <utility>

// A company's data on a PostgreSQL server, named by a connection URI
// (postgresql://user@host:port/database) where a data file's path would stand. The password is
// never part of the name (the name is kept in the company directory and shown on screens): it
// comes from the user's ~/.pgpass or PGPASSWORD, which libpq reads itself, or from the keyring.
// Failures throw DbError naming the server and saying what to do, as the file checks do.
namespace ServerDatabase {

struct Address
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // libpq's settings the URI gives (how to reach the server, never who one is or where), with
    // their values as written, and the time allowed to connect always among them.
    QList<std::pair<QString, QString>> options;

    // "host:port/database", how messages name the server
    QString display() const;
    // The address without its options, as errors name the database
    QString uri() const;
    // The options as libpq's connection text, each value quoted: a value is only ever a value,
    // never a setting of its own ("x dbname=other" stays the name of the application).
    QString connectOptions() const;
};

// Whether a data source names a server rather than a file.
bool isUri(const QString &dataSource);

// Throws DbError 20701 for a name that is not a usable URI (a password in it, no database, a
// list of servers, a setting that is not passed on or a value that is none); its text repeats
// the name with any password or unpassed value masked.
Address parse(const QString &uri);

// The name as a message may show it: a password, and any value that is not plainly a setting's,
// replaced by "***".
QString masked(const QString &uri);

// A password for a server from somewhere libpq does not look itself (the keyring); empty when
// there is none. Set once by the program; the storage library knows no keyring.
using PasswordLookup = std::function<QString(const Address &)>;
void setPasswordLookup(PasswordLookup lookup);
// What that lookup answers for address; empty without one. For pg_dump and pg_restore, which
// find libpq's places themselves but not the keyring.
QString keptPassword(const Address &address);

// Opens a connection; for writing, also checks that the user may write every table there is.
QSqlDatabase open(const QString &uri, bool forWriting);

// The server's error for a connection that failed, in words a manager can act on.
QString explainConnectionFailure(const Address &address, const QString &serverText);
// The same as the error to throw: refused (a password, a user, a database, pg_hba.conf) or not
// reached.
DbError connectionFailure(const Address &address, const QString &serverText);

} // namespace ServerDatabase

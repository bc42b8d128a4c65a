#pragma once

#include <QSqlDatabase>
#include <QString>

// The engines a suite runs on. A suite that touches storage adds the rows in initTestCase_data(),
// and every test function then runs once on a SQLite file and once on a database of its own on
// a real PostgreSQL server, when the test command started one (ORVAN_TEST_POSTGRESQL holds its
// address without a database, the password in PGPASSWORD as libpq reads it).
namespace TestBackend {

// The global column "backend" with "sqlite" and, when a server is there, "postgresql".
void addRows();

// Whether the current test function runs on the server.
bool isServer();

// The server's base address, empty when no server was started.
QString serverAddress();

// A new empty database on the server, as a URI to put where a data file's path would stand.
QString newDatabase();

// Makes the database refuse a change of table with message, as a full disk would: event is
// "BEFORE INSERT", "AFTER UPDATE OF flag" and the like, condition (on NEW or OLD) may be empty.
// Returns the name to give allow().
QString refuse(const QSqlDatabase &db,
               const QString &event,
               const QString &table,
               const QString &condition,
               const QString &message);
// Takes a refusal back.
void allow(const QSqlDatabase &db, const QString &name, const QString &table);

// Ends the server's session of db from a second connection, as a restart of the server ends it,
// and returns once the session is gone.
void endSession(const QSqlDatabase &db);

// Stops and starts the server of the test run (the cluster pg_virtualenv made); false where it
// cannot be done. Every other connection breaks: a suite that does so runs alone (RUN_SERIAL).
bool stopServer();
bool startServer();

} // namespace TestBackend

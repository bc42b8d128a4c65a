#pragma once

#include <QString>

// What differs when a company's data lives on a PostgreSQL server rather than in a file;
// DataFileBackup keeps the naming, the dating, the count and the half-made copies the same for
// both. A copy is pg_dump's archive of the company's database (custom format), put back with
// pg_restore in place of what the database holds, in one transaction: all of it or nothing.
// Both run as programs of their own, given the server, port, user and database as options and
// never the password: libpq finds that itself in PGPASSWORD or ~/.pgpass, as the program's own
// connection does. The server checks its own pages, so an archive is not checked the way a file's
// copy is. Failures throw DbError naming the server, what the program wrote kept as details.
class ServerBackup
{
public:
    // A dump or a restore that takes longer is stopped: a server that stopped answering must
    // not hold the logon for ever.
    static constexpr int TimeoutMs = 10 * 60 * 1000;

    explicit ServerBackup(QString uri);

    // The copies' folder: a relative setting counts from the data folder ("backups" when
    // empty), and each server and database has a folder of its own inside it, named
    // host_port_database.
    QString folderFor(const QString &setting) const;
    // Copies are named after the database and end so.
    QString baseName() const;
    static QString suffix();

    // Makes the folder (and any missing above it) for the owner alone, or the owner's group as
    // well when the settings share the data with it; false when it cannot be made.
    static bool makeFolder(const QString &folder);

    // Writes the database as it stands at one moment into target, an empty file there.
    void dump(const QString &target) const;
    // Replaces the database's tables and rows with the archive's.
    void restore(const QString &archive) const;

private:
    QString m_uri;
};

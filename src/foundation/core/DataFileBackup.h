#pragma once

#include "ServerBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The copies of one company data file, made with SQLite's online backup (consistent while other
// counters work on the file): at the first logon of each day and on demand. They are kept in a
// folder beside the data file (Database/BackupFolder, "Backups" when empty) and named after the
// file and the moment, e.g. OrvanData-20260412-093015.db; the newest Database/BackupsKept (14
// when empty) stay. Every copy is checked once made, so that a damaged data file never pushes a
// good copy out. Failures throw DbError naming the file or folder.
//
// A company on a PostgreSQL server (a postgresql:// Data Source Name) is copied the same way, by
// ServerBackup: the copies are archives of its database named after it, e.g.
// orvan-20260412-093015.dump, in a folder of their own under the data folder (ProgramPaths).
class DataFileBackup
{
public:
    static constexpr int DefaultKept = 14;

    struct Copy
    {
        QString path;
        QDateTime madeAt;
    };

    // Folder and count from the settings.
    explicit DataFileBackup(const QString &dataFile);
    DataFileBackup(const QString &dataFile, const QString &folder, int kept);

    QString dataFile() const { return m_dataFile; }
    bool isServer() const { return m_server.has_value(); }
    QString folder() const { return m_folder; }
    int kept() const { return m_kept; }

    QList<Copy> copies() const; // newest first
    bool isDue(const QDate &day) const;
    // One backup of the company runs at a time (BackupLock): another program's waits for this
    // one, and copies made in one second take the next free second's name.
    Copy make() const;
    // The day's copy, unless another program made it meanwhile: nothing then.
    std::optional<Copy> makeIfDue(const QDate &day) const;

    // Puts the copy back in place of the data file. Whatever stood there (with its journal) is
    // kept beside it, renamed with ".replaced-" and the moment; returns that name, empty when
    // there was no file. On a server, the database's tables and rows are replaced: empty.
    QString restore(const Copy &copy) const;

private:
    std::optional<Copy> makeUnlessMadeOn(const std::optional<QDate> &day) const;
    QString pathFor(const QDateTime &moment) const;
    void removeUnfinished() const;
    void removeBeyondKept() const;

    QString m_dataFile;
    std::optional<ServerBackup> m_server;
    QString m_folder;
    QString m_base;   // the copies' names start so, then "-" and the moment
    QString m_suffix; // and end so
    int m_kept = DefaultKept;
};

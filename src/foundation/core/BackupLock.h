#pragma once

#include <QString>

// One backup of a company at a time, whichever program makes it: two counters' first logon of
// the day and the nightly orvan-backup may start together. The second waits for the first and
// then finds the day's copy made; two copies never write one file, nor take one name. The lock
// is the kernel's on a hidden file in the copies' folder, so that a program killed while it
// copied holds nothing afterwards. The holder removes the file as it lets go; a waiter that then
// finds it locked a removed file takes the one now there.
class BackupLock
{
public:
    // How long a second backup waits for the first: as long as a copy may take.
    static constexpr int DefaultWaitMs = 11 * 60 * 1000;

    // Waits for the lock of the copies named base in folder (which exists); throws DbError when
    // the lock file cannot be made, or when another backup still runs after waitMs.
    BackupLock(const QString &folder, const QString &base, int waitMs = DefaultWaitMs);
    ~BackupLock();
    BackupLock(const BackupLock &) = delete;
    BackupLock &operator=(const BackupLock &) = delete;

    static QString fileName(const QString &base);

private:
    QString m_path;
    int m_descriptor = -1;
};

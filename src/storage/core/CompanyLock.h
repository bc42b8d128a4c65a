#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class SessionLock;

// One task of a company at a time (an export to one peer), across threads, processes and
// counters: the SessionLock of the task's name, with who holds it and since when kept in the
// company's RunLock table, so that the one turned away can be told whom it waits for. A holder
// that was killed leaves its row behind, but not the lock: the next one takes it and writes
// its own row over the old one.
class CompanyLock
{
public:
    struct Holder
    {
        QString who;     // as the holder described itself; empty when it could not be read
        QDateTime since; // invalid when not known
    };

    // Takes the lock, waiting for it up to waitMs. who describes the taker to whoever is turned
    // away meanwhile. Throws DbError when the data cannot be reached.
    CompanyLock(const QSqlDatabase &db, const QString &name, const QString &who, int waitMs = 0);
    ~CompanyLock();
    CompanyLock(const CompanyLock &) = delete;
    CompanyLock &operator=(const CompanyLock &) = delete;

    bool held() const { return m_lock != nullptr; }
    // Who held the lock when it could not be had.
    const Holder &holder() const { return m_holder; }

private:
    void record(const QString &who) const;
    Holder readHolder() const;

    QSqlDatabase m_db;
    QString m_name;
    std::unique_ptr<SessionLock> m_lock;
    Holder m_holder;
};

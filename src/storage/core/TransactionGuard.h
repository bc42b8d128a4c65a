#pragma once

#include <QSqlDatabase>

// One unit of work on a connection: BEGIN IMMEDIATE at construction (so a second writer waits
// at the start, not halfway), and ROLLBACK at destruction unless commit() succeeded.
// Throws DbError when the transaction cannot begin or commit. On a server, a COMMIT whose answer
// was lost counts as done when the server, asked again, says it committed.
class TransactionGuard
{
public:
    explicit TransactionGuard(const QSqlDatabase &db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

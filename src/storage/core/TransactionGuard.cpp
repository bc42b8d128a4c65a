#include "TransactionGuard.h"

#include "ServerLink.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QSqlQuery>

TransactionGuard::TransactionGuard(const QSqlDatabase &db)
    : m_db(db)
{
    Sql::exec(m_db, SqlDialect::beginWrite(m_db));
    m_open = true;
    Sql::noteTransaction(m_db, true);
}

TransactionGuard::~TransactionGuard()
{
    if (m_open) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        Sql::noteTransaction(m_db, false);
    }
}

void TransactionGuard::commit()
{
    const QString number = ServerLink::transactionNumber(m_db);
    try {
        Sql::exec(m_db, QStringLiteral("COMMIT"));
    } catch (const DbError &error) {
        if (!error.isConnectionLost())
            throw;
        // The server may have committed before its answer was lost: asked once connected again.
        m_open = false;
        Sql::noteTransaction(m_db, false);
        ServerLink::settleCommit(m_db, number, error);
    }
    m_open = false;
    Sql::noteTransaction(m_db, false);
    Sql::noteStoredWrite();
}

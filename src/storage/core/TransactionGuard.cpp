#include "TransactionGuard.h"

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
    Sql::exec(m_db, QStringLiteral("COMMIT"));
    m_open = false;
    Sql::noteTransaction(m_db, false);
    Sql::noteStoredWrite();
}

#include "CompanyLock.h"

#include "SessionLock.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int PollMs = 100;

// The thread's events go on meanwhile (a screen is painted, a reply is read), its user's input
// waits, as while any command of the counter runs.
void pause(qint64 milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(qBound(qint64(1), milliseconds, qint64(PollMs))),
                       &loop,
                       &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

CompanyLock::CompanyLock(const QSqlDatabase &db, const QString &name, const QString &who, int waitMs)
    : m_db(db)
    , m_name(name)
{
    const QDeadlineTimer deadline(qMax(waitMs, 0));
    while (true) {
        m_lock = SessionLock::tryTake(db, name);
        if (m_lock || deadline.hasExpired())
            break;
        pause(deadline.remainingTime());
    }
    if (!m_lock) {
        m_holder = readHolder();
        return;
    }
    record(who);
}

CompanyLock::~CompanyLock()
{
    if (!m_lock)
        return;
    // A row left behind (the connection gone) only names an earlier holder to nobody: it is
    // read only while the lock is held, and then it is the holder's own.
    QSqlQuery forget(m_db);
    forget.prepare(QStringLiteral("DELETE FROM RunLock WHERE name = ?"));
    forget.addBindValue(m_name);
    forget.exec();
    m_lock.reset();
}

void CompanyLock::record(const QString &who) const
{
    TransactionGuard transaction(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM RunLock WHERE name = ?"), {m_name});
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO RunLock (name, holder, since) VALUES (?, ?, ?)"),
              {m_name, who.left(200), QDateTime::currentDateTime().toString(TimeFormat)});
    transaction.commit();
}

CompanyLock::Holder CompanyLock::readHolder() const
{
    // The holder writes its row just after it has taken the lock: a moment is given for it.
    const QDeadlineTimer deadline(1000);
    while (true) {
        QSqlQuery row = Sql::exec(m_db,
                                  QStringLiteral(
                                      "SELECT holder, since FROM RunLock WHERE name = ?"),
                                  {m_name});
        if (row.next())
            return {row.value(0).toString(),
                    QDateTime::fromString(row.value(1).toString(), TimeFormat)};
        if (deadline.hasExpired())
            return {};
        pause(PollMs);
    }
}

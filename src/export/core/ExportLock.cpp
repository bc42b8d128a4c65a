#include "ExportLock.h"

#include "AppState.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace {

QString lockName(ExportLock::Target target)
{
    return target == ExportLock::Target::Tally ? QStringLiteral("Tally export")
                                               : QStringLiteral("Ledgra export");
}

QString productName(ExportLock::Target target)
{
    return target == ExportLock::Target::Tally ? QStringLiteral("Tally") : QStringLiteral("Ledgra");
}

} // namespace

ExportLock::ExportLock(const QSqlDatabase &db, Target target, int waitMs)
    : m_target(target)
    , m_lock(db, lockName(target), thisRun(), waitMs)
{}

QString ExportLock::thisRun()
{
    const QString user = AppState::instance().UserId;
    const QString program = QCoreApplication::applicationName();
    const QString where = QStringLiteral("on %1 (%2, process %3)")
                              .arg(QSysInfo::machineHostName(),
                                   program.isEmpty() ? QStringLiteral("Orvan") : program)
                              .arg(QCoreApplication::applicationPid());
    return user.isEmpty() ? where : QStringLiteral("user %1 ").arg(user) + where;
}

QString ExportLock::refusal() const
{
    if (held())
        return {};
    const CompanyLock::Holder &holder = m_lock.holder();
    QString first = QStringLiteral("Another export to %1 of this company is running")
                        .arg(productName(m_target));
    // Described as thisRun() describes it: by its user, else by its machine alone.
    if (holder.who.startsWith(QLatin1String("on ")))
        first += u' ' + holder.who;
    else if (!holder.who.isEmpty())
        first += QStringLiteral(", by ") + holder.who;
    if (holder.since.isValid())
        first += QStringLiteral(" since ")
                 + holder.since.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return first
           + (m_target == Target::Tally ? QStringLiteral(": nothing was sent to Tally.")
                                        : QStringLiteral(": nothing was exported."))
           + QStringLiteral(" Try again once it has finished.");
}

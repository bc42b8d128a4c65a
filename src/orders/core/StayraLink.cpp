#include "StayraLink.h"

#include "DataFile.h"
#include "ProgramPaths.h"
#include "Settings.h"
#include "SqliteFile.h"
#include "StayraKeys.h"

#include <QDir>
#include <QRegularExpression>

#include <atomic>
#include <future>
#include <thread>

namespace StayraLink {
namespace {

// Look-ups still waiting on the file, answered or given up. A hanging file keeps its thread;
// past a few of them the link refuses at once rather than start more.
std::atomic<int> running{0};
constexpr int mostRunning = 4;

struct Answer
{
    Status status = Status::Failed;
    QString guestName;
    double guestDiscount = 0;
    DbError error;
};

// On a thread of its own, with SQLite's own interface: nothing here belongs to another thread.
Answer ask(const QString &path, const QString &room, int busyTimeoutMs)
{
    Answer answer;
    try {
        DataFile::ensureRegularOrMissing(path);
        const SqliteFile hotel(path, SqliteFile::Mode::ReadOnly, busyTimeoutMs);
        const QList<QVariantList> rows
            = hotel.rows(QStringLiteral("select cname, fdisc from checkin, roommast where "
                                        "checkin.roomno = roommast.rocode and "
                                        "(checkin.status = '' or checkin.status is null) and "
                                        "roommast.roname = ?"),
                         {room});
        answer.status = rows.isEmpty() ? Status::NotFound : Status::Found;
        if (!rows.isEmpty()) {
            answer.guestName = rows.first().value(0).toString();
            answer.guestDiscount = rows.first().value(1).toDouble();
        }
    } catch (const DbError &error) {
        answer.error = error;
    }
    return answer;
}

Lookup failed(const DbError &error)
{
    Lookup lookup;
    lookup.status = Status::Failed;
    lookup.error = error;
    return lookup;
}

DbError noAnswer(const QString &path, std::chrono::milliseconds limit)
{
    return DbError(NoAnswer,
                   QStringLiteral("The hotel database did not answer within %1 seconds")
                       .arg(double(limit.count()) / 1000.0),
                   path);
}

} // namespace

bool isRoom(const QString &tableName)
{
    return tableName.size() == 3;
}

QString databasePath(const QString &connectionText)
{
    static const QRegularExpression dataSource(QStringLiteral("data source\\s*=\\s*([^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = dataSource.match(connectionText);
    return (match.hasMatch() ? match.captured(1) : connectionText).trimmed();
}

Lookup findGuest(const QString &room, std::chrono::milliseconds limit)
{
    const QString connectionText = ReadIniValue(StayraKeys::Dsn);
    if (connectionText.isEmpty())
        return Lookup();
    const QString path = databasePath(connectionText);
    if (running.load() >= mostRunning)
        return failed(noAnswer(path, limit));

    // The hotel program's own lock may last longer than the limit; the thread then ends soon
    // after the counter gave up on it.
    const int busyTimeoutMs = int(limit.count()) * 2;
    auto task = std::make_shared<std::packaged_task<Answer()>>(
        [path, room, busyTimeoutMs] { return ask(path, room, busyTimeoutMs); });
    std::future<Answer> answered = task->get_future();
    ++running;
    std::thread([task] {
        (*task)();
        --running;
    }).detach();
    if (answered.wait_for(limit) != std::future_status::ready)
        return failed(noAnswer(path, limit));

    const Answer answer = answered.get();
    if (answer.status == Status::Failed)
        return failed(answer.error);
    Lookup lookup;
    lookup.status = answer.status;
    lookup.guestName = answer.guestName;
    try {
        lookup.guestDiscount = Money::fromDouble(answer.guestDiscount);
    } catch (DbError &error) {
        error.setFile(path); // a discount no amount can hold: the hotel's row is wrong
        return failed(error);
    }
    return lookup;
}

QString failureMessage(const Lookup &lookup)
{
    if (lookup.status == Status::NotConfigured)
        return QStringLiteral("Stayra Connection string not found...");
    const QString file = lookup.error.file().isEmpty()
                             ? QString()
                             : QDir::toNativeSeparators(lookup.error.file()) + u' ';
    return lookup.error.text()
           + QStringLiteral("\n\nThe hotel database %1could not be read. Its file is named by "
                            "the setting %2/%3 in %4.")
                 .arg(file,
                      QLatin1String(StayraKeys::Dsn.section),
                      QLatin1String(StayraKeys::Dsn.name),
                      QDir::toNativeSeparators(ProgramPaths::settingsFile()));
}

} // namespace StayraLink

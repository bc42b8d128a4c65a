#include "DbError.h"

#include "ServerErrors.h"

#include <QDir>
#include <QSqlError>

namespace {
// SQLite result codes; extended codes keep the primary code in the low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADb = 26;
constexpr int SqliteConstraintUnique = 2067;
constexpr int SqliteConstraintPrimaryKey = 1555;

// The standard's states of a broken connection: the connection failed, and "transaction
// resolution unknown" for a change whose fate the client cannot tell.
const QString ConnectionFailure = QStringLiteral("08006");
const QString ResolutionUnknown = QStringLiteral("08007");

// A server's own word that it ended the session (shut down, restarted, a crash elsewhere), or
// any connection exception: the statement it answers was not carried out.
bool endsTheSession(const QString &state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
           || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

// The primary SQLite code of a number, or -1 for the program's own numbers (the report engine's
// 205xx, the money range's 20401), whose low byte would otherwise read as an engine code.
int primaryCode(int number)
{
    return number > 0 && number < 0x4000 ? number & 0xff : -1;
}
} // namespace

DbError::DbError(int number, QString description, QString file)
    : m_number(number)
    , m_description(std::move(description))
    , m_file(std::move(file))
{}

DbError DbError::fromSql(const QSqlError &error, const QString &file)
{
    const QString code = error.nativeErrorCode();
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.driverText();
    // A server's code is a five-character SQLSTATE; SQLite's numbers have at most four digits.
    if (endsTheSession(code))
        return connectionLost(QStringLiteral("The connection to the server was lost: %1")
                                  .arg(description.section(u'\n', 0, 0)),
                              file,
                              false);
    if (code.size() == 5) {
        DbError server(ServerErrors::Statement, description, file);
        server.m_state = code;
        return server;
    }
    bool ok = false;
    int number = code.toInt(&ok);
    if (!ok)
        number = -1;
    return DbError(number, description, file);
}

DbError DbError::connectionLost(QString description, QString file, bool outcomeUnknown)
{
    DbError error(ServerErrors::ConnectionLost, std::move(description), std::move(file));
    error.m_state = outcomeUnknown ? ResolutionUnknown : ConnectionFailure;
    return error;
}

QString DbError::text(const QString &separator) const
{
    return QString::number(m_number) + separator + m_description;
}

QString DbError::textNamingFile() const
{
    if (m_file.isEmpty() || m_description.contains(m_file))
        return text();
    return text() + QStringLiteral(" (data file %1)").arg(QDir::toNativeSeparators(m_file));
}

bool DbError::isCannotOpen() const
{
    const int primary = primaryCode(m_number);
    return primary == SqliteCantOpen || primary == SqliteNotADb || primary == SqliteReadOnly
           || primary == SqliteCorrupt;
}

bool DbError::isDuplicateKey() const
{
    return m_state == QLatin1String("23505") || m_number == SqliteConstraintUnique
           || m_number == SqliteConstraintPrimaryKey;
}

bool DbError::isLocked() const
{
    // The server's writers wait for each other; they fail only when a lock cannot be had.
    if (m_state == QLatin1String("55P03") || m_state == QLatin1String("40P01")
        || m_state == QLatin1String("40001"))
        return true;
    const int primary = primaryCode(m_number);
    return primary == SqliteBusy || primary == SqliteLocked
           || m_description.contains(QLatin1String("database is locked"));
}

bool DbError::isDamaged() const
{
    return primaryCode(m_number) == SqliteCorrupt
           || m_description.contains(QLatin1String("malformed"));
}

bool DbError::isReadOnly() const
{
    return primaryCode(m_number) == SqliteReadOnly;
}

bool DbError::isConnectionLost() const
{
    return m_number == ServerErrors::ConnectionLost;
}

bool DbError::isOutcomeUnknown() const
{
    return isConnectionLost() && m_state == ResolutionUnknown;
}

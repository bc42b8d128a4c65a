#include "DbError.h"

#include <QSqlError>

namespace {
// SQLite result codes that mean "this file cannot serve as a database here".
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADb = 26;
} // namespace

DbError::DbError(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
{}

DbError DbError::fromSql(const QSqlError &error)
{
    bool ok = false;
    int number = error.nativeErrorCode().toInt(&ok);
    QString description = error.databaseText();
    if (description.isEmpty())
        description = error.driverText();
    if (!ok)
        number = -1;
    return DbError(number, description);
}

QString DbError::text(const QString &separator) const
{
    return QString::number(m_number) + separator + m_description;
}

bool DbError::isCannotOpen() const
{
    const int primary = m_number & 0xff; // extended codes keep the primary code in the low byte
    return primary == SqliteCantOpen || primary == SqliteNotADb || primary == SqliteReadOnly;
}

#pragma once

#include <QString>

class QSqlError;

// A failure of a database step, carried up to the command that shows it. The number is the
// engine's own (SQLite's result code), so messages read "number  description" as users expect.
class DbError
{
public:
    DbError() = default;
    DbError(int number, QString description);
    static DbError fromSql(const QSqlError &error);

    int number() const { return m_number; }
    QString description() const { return m_description; }

    // "number" + separator + "description": the forms differ by screen (one, two or three blanks)
    QString text(const QString &separator = QStringLiteral("  ")) const;

    // The data file cannot be found, opened, written or is no database at all.
    bool isCannotOpen() const;

private:
    int m_number = 0;
    QString m_description;
};

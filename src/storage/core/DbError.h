#pragma once

#include <QString>

class QSqlError;

// A failure of a database step, carried up to the command that shows it. The number is the
// engine's own (SQLite's result code; a statement the server refused is
// 20709, its SQLSTATE kept), so messages read "number  description" as users expect.
// Failures of SQL statements also carry the file they were sent to, so that a message can say
// which data file is locked, damaged or read-only.
class DbError
{
public:
    DbError() = default;
    DbError(int number, QString description, QString file = QString());
    static DbError fromSql(const QSqlError &error, const QString &file = QString());
    // The connection to the server broke (ServerErrors::ConnectionLost). Whether the step that
    // failed was stored is known (it was not), or cannot be told: a change the server may have
    // committed before its answer was lost.
    static DbError connectionLost(QString description, QString file, bool outcomeUnknown);

    int number() const { return m_number; }
    QString description() const { return m_description; }
    QString file() const { return m_file; }
    void setFile(const QString &file) { m_file = file; }
    // What another program wrote about the failure, shown folded away under the message.
    QString details() const { return m_details; }
    void setDetails(const QString &details) { m_details = details; }

    // "number" + separator + "description": the forms differ by screen (one, two or three blanks)
    QString text(const QString &separator = QStringLiteral("  ")) const;
    // The same followed by the file it concerns, where one is known: for a line on a terminal,
    // where no company is on screen to say which file is meant.
    QString textNamingFile() const;

    // The data file cannot be found, opened, written or is no database at all.
    bool isCannotOpen() const;
    // Another program holds a lock on the file ("database is locked").
    bool isLocked() const;
    // A row with the same key is there already (a number another counter took first).
    bool isDuplicateKey() const;
    // The file is damaged ("database disk image is malformed").
    bool isDamaged() const;
    // The file or its folder cannot be written.
    bool isReadOnly() const;
    // The connection to the server broke or the server does not answer (see connectionLost).
    bool isConnectionLost() const;
    // A change sent when the connection broke may or may not have been stored.
    bool isOutcomeUnknown() const;

private:
    int m_number = 0;
    QString m_description;
    QString m_file;
    QString m_details;
    QString m_state; // the server's SQLSTATE, empty for SQLite
};

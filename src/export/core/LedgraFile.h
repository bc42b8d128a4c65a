#pragma once

#include "LedgraLine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Ledgra's data file on a connection of its own: never created, its journal left as Ledgra
// keeps it. What the export writes there goes in one transaction of this file alone, so that
// Ledgra holds all of an export or none of it, whatever the company file's journal.
// Statements throw DbError naming the Ledgra file.
class LedgraFile
{
public:
    // Opens the file; refusal() says why it cannot be used (no setting, no such file).
    explicit LedgraFile(const QString &path);
    ~LedgraFile();
    LedgraFile(const LedgraFile &) = delete;
    LedgraFile &operator=(const LedgraFile &) = delete;

    QString refusal() const { return m_refusal; }

    // The write lock, taken before the numbers are read, so that nobody takes them meanwhile.
    void begin();
    void commit();
    void rollback();

    // The next record and 'S' voucher numbers; nothing when entype has no 'S' row.
    std::optional<LedgraNumbers> nextNumbers() const;
    // One head per day and the lines of positive amount under the numbers, and the voucher
    // counter moved on. Returns the lines written.
    int write(const QList<LedgraLine> &lines, const LedgraNumbers &numbers) const;
    // Whether an export's voucher is there with its lines: it went through (or was not deleted
    // since by the accountant).
    bool holds(const LedgraNumbers &numbers, int lines) const;

private:
    QString m_path;
    QSqlDatabase m_db;
    QString m_refusal;
    bool m_open = false;
};

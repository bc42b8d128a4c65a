#pragma once

#include "ExportPeriod.h"
#include "LedgraLine.h"

#include <QSqlDatabase>

#include <optional>

class LedgraFile;

// The company file's record of what went to Ledgra: one batch per export, with its period and
// the voucher Ledgra gave it. A batch is written, as pending, before Ledgra's transaction
// commits, and marked posted after; Ledgra's file and the company's cannot commit together,
// so a batch found pending at the next export (the program died in between) is settled by
// looking into Ledgra: completed when its voucher is there, forgotten when it is not.
class LedgraBatches
{
public:
    struct Batch
    {
        qint64 id = 0;
        ExportPeriod period;
        LedgraNumbers numbers;
        int lines = 0;
    };

    explicit LedgraBatches(const QSqlDatabase &db);

    void settle(const LedgraFile &ledgra) const;
    // An earlier export whose period shares a day with this one and whose voucher Ledgra still
    // holds (one the accountant deleted there no longer counts).
    std::optional<Batch> overlapping(const ExportPeriod &period, const LedgraFile &ledgra) const;

    qint64 addPending(const ExportPeriod &period, const LedgraNumbers &numbers, int lines) const;
    // The work table filled with the export's lines, and the batch marked posted, at once.
    void markPosted(qint64 id, const QList<LedgraLine> &lines, const LedgraNumbers &numbers) const;
    void forget(qint64 id) const;

private:
    QList<Batch> batches(const QString &condition, const QVariantList &values) const;

    QSqlDatabase m_db;
};

#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The invoice print log: one InvoicePrintRep row for every print of a bill, so that the invoice
// print report can count duplicate prints. The report window knows the bill it shows by its tag
// text: "Invoice - 125" for a bill from Transaction Entries, "Invoice1- 125" from Bill
// Correction; the bill number starts at the tenth character. A bill printed again by orvan-print
// is logged from the command line, which has no report window and so no tag of its own.
class InvoicePrintLog
{
public:
    // The numbers are stored: a new place takes a new number.
    enum class Location { TransactionEntries = 1, BillCorrection = 2, CommandLine = 3 };
    enum class Mode { Direct = 1, ReportWindow = 2 };

    struct Bill
    {
        Location location;
        qint64 billNo;
    };

    static QString tag(Location location, qint64 billNo);
    // The bill a tag names; nothing for the tag of any other report.
    static std::optional<Bill> readTag(const QString &tag);

    // One row: today, the time now (hours and minutes), the user who printed. Throws DbError.
    static void write(
        const QSqlDatabase &db, Location location, Mode mode, qint64 billNo, const QString &userId);
};

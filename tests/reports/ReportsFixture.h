#pragma once

#include "ReportRequest.h"
#include "TestFolder.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class PreviewGridModel;
class ReportRowSet;
struct ReportDefinition;

// A data file with the bills of data/bills.sql, the report layouts beside the program, and a
// super user of "Hotel Blue Lotus" signed in on it at a fixed moment (5 March 2024, 23:00).
class ReportsFixture : public TestFolder
{
public:
    ReportsFixture();
    ~ReportsFixture();

    QSqlDatabase db;

    static const ReportDefinition &report(const QString &name);

    // The request a screen starts with for the evening of the 5th, changed by words: "cash",
    // "credit", "discount", "all-bills", "table=N", "customer=N", "from=dd/mm/yyyy",
    // "to=dd/mm/yyyy", "time=hh:mm:ss-hh:mm:ss", "notime", "item=N", "group=N", "modified",
    // "copies=TEXT", "chart=TEXT".
    static ReportRequest request(const ReportDefinition &report, const QString &words = {});

    // The grid's cells as CSV: the headings, the rows, the blank row and the totals row.
    static QString gridCsv(const PreviewGridModel &grid);

    static QString dataPath(const QString &name);
    // The expected file's text; with ORVAN_WRITE_EXPECTED set, the actual text is written
    // there instead (review it before committing).
    static QString expected(const QString &name, const QString &actual);
};

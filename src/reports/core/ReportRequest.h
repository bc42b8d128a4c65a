#pragma once

#include "ReportInputs.h"
#include "SqlDialect.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

struct DrillDownRequest;

// Why a request cannot be built, and which box to mend.
struct RequestRefusal
{
    enum class Field { PeriodFrom, PeriodTo, TimeFrom, TimeTo, MinCopies, ChartType };
    Field field;
    QString message;
};

// What a report request screen (or the command line) asks for: the boxes' texts as typed and
// the choices made. Texts are kept as typed because the headings repeat them.
struct ReportRequest
{
    enum class Payment { All, Cash, Credit };

    QString fromText; // "dd/mm/yyyy"
    QString toText;
    QString timeFromText; // "H:mm:ss"; empty: whole days
    QString timeToText;
    Payment payment = Payment::All;
    bool onlyDiscount = false;
    qint64 filterCode = 0; // 0: nothing chosen
    bool printAll = false;
    bool deleted = true;
    QString minCopiesText = QStringLiteral("1");
    QString chartTypeText = QStringLiteral("3");
    // The engine the query is written for; set by the one who runs it.
    SqlDialect::Engine engine = SqlDialect::Engine::Sqlite;

    // The boxes as a screen opens: today in both period boxes, the whole day in the time boxes.
    static ReportRequest startingValues(const ReportInputs &inputs, const QDate &today);
    // A drill-down: the request's period and code over whole days, "All", no "Only Discount".
    static ReportRequest forDrillDown(const ReportInputs &inputs, const DrillDownRequest &drill);

    // Nothing when the request can be built; else what to mend.
    std::optional<RequestRefusal> check(const ReportInputs &inputs) const;

    // Valid once check() passed.
    QDate firstDate() const;
    QDate lastDate() const;
    // Whether Time From holds something, which adds the time window to a query.
    bool hasTimeWindow(const ReportInputs &inputs) const;
    QTime timeFrom() const;
    QTime timeTo() const;

    static QDate readDate(const QString &text); // invalid when it is no date
    static QTime readTime(const QString &text); // invalid when it is no time
};

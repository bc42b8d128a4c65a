/*
 * Fills, parses and checks the period and time boxes of a report request. startingValues and
 * forDrillDown build requests. check tests the texts in a fixed order and returns the first
 * refusal. The date and time getters reparse the stored texts on every call through readDate and
 * readTime, so they give valid values only for texts that check accepted.
 */
#include "ReportRequest.h"

#include "DrillDownRequest.h"
#include "ReportChart.h"

namespace {

// Writes a two-digit day and month; readDate accepts one or two digits, so these texts always read
// back.
const QString DateForm = QStringLiteral("dd/MM/yyyy");

std::optional<RequestRefusal> refuse(RequestRefusal::Field field, const QString &message)
{
    return RequestRefusal{field, message};
}

} // namespace

ReportRequest ReportRequest::startingValues(const ReportInputs &inputs, const QDate &today)
{
    ReportRequest request;
    request.fromText = today.toString(DateForm);
    request.toText = request.fromText;
    if (inputs.timeWindow) {
        // "H:mm:ss" gives 0:00:00, with no leading zero on the hour.
        request.timeFromText = QTime(0, 0).toString(QStringLiteral("H:mm:ss"));
        request.timeToText = QStringLiteral("23:59:59");
    }
    // Only HiddenTicked starts ticked; None and Shown start unticked.
    request.onlyDiscount = inputs.onlyDiscount == ReportInputs::OnlyDiscount::HiddenTicked;
    return request;
}

// The time texts stay empty, so hasTimeWindow is false and the query covers whole days; payment
// stays All.
ReportRequest ReportRequest::forDrillDown(const ReportInputs &inputs, const DrillDownRequest &drill)
{
    ReportRequest request;
    // The period the request carries is the one the preview covers, and its heading says so.
    request.fromText = drill.firstDate.toString(DateForm);
    request.toText = drill.lastDate.toString(DateForm);
    request.filterCode = drill.code;
    request.onlyDiscount = inputs.onlyDiscount == ReportInputs::OnlyDiscount::HiddenTicked;
    return request;
}

QDate ReportRequest::readDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The text is trimmed, so surrounding spaces are allowed; the day and month may have one or
    // two digits, and the year must have four.
    QDate date = QDate::fromString(trimmed, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("d-M-yyyy"));
    return date;
}

QTime ReportRequest::readTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Seconds are optional: 18:30 fails "H:m:s", then reads as 18:30:00 under "H:m".
    QTime time = QTime::fromString(trimmed, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:m"));
    return time;
}

std::optional<RequestRefusal> ReportRequest::check(const ReportInputs &inputs) const
{
    using Field = RequestRefusal::Field;
    // The example is formatted the same way the boxes are filled.
    const QString example = QStringLiteral("for example ") + QDate(2024, 3, 5).toString(DateForm);
    if (!firstDate().isValid())
        return refuse(Field::PeriodFrom,
                      QStringLiteral("Period From \"%1\" is not a date: type it as dd/mm/yyyy, %2.")
                          .arg(fromText, example));
    if (!lastDate().isValid())
        return refuse(Field::PeriodTo,
                      QStringLiteral("Period To \"%1\" is not a date: type it as dd/mm/yyyy, %2.")
                          .arg(toText, example));
    // Parsed dates are compared, not texts, so differently typed forms still order correctly.
    if (firstDate() > lastDate())
        return refuse(Field::PeriodFrom,
                      QStringLiteral("The period starts after it ends: %1 is later than %2.")
                          .arg(firstDate().toString(DateForm), lastDate().toString(DateForm)));
    // The chart type is checked only on screens that have the Chart Type box.
    if (inputs.chartType && !ReportChart::typeOf(chartTypeText))
        return refuse(Field::ChartType,
                      QStringLiteral("Chart Type \"%1\" is not one of the charts: type %2.")
                          .arg(chartTypeText, ReportChart::typeNames()));
    // Without a time window the time texts go unchecked, Time To included.
    if (!hasTimeWindow(inputs))
        return std::nullopt;
    if (!timeFrom().isValid())
        return refuse(Field::TimeFrom,
                      QStringLiteral("Time From \"%1\" is not a time: type it as hh:mm:ss, for "
                                     "example 18:30:00, or leave it empty for whole days.")
                          .arg(timeFromText));
    if (!timeTo().isValid())
        return refuse(Field::TimeTo,
                      QStringLiteral("Time To \"%1\" is not a time: type it as hh:mm:ss, for "
                                     "example 23:59:59.")
                          .arg(timeToText));
    // The window lies within each day, so 22:00:00 to 02:00:00 is refused rather than wrapping
    // past midnight.
    if (timeFrom() > timeTo())
        return refuse(Field::TimeFrom,
                      QStringLiteral("Time From %1 is later than Time To %2: the window is "
                                     "within each day.")
                          .arg(timeFrom().toString(QStringLiteral("HH:mm:ss")),
                               timeTo().toString(QStringLiteral("HH:mm:ss"))));
    return std::nullopt;
}

QDate ReportRequest::firstDate() const
{
    return readDate(fromText);
}

QDate ReportRequest::lastDate() const
{
    return readDate(toText);
}

bool ReportRequest::hasTimeWindow(const ReportInputs &inputs) const
{
    // Only Time From decides this; a filled Time From with an empty Time To still counts as a
    // window, and check then refuses it at Time To.
    return inputs.timeWindow && !timeFromText.trimmed().isEmpty();
}

QTime ReportRequest::timeFrom() const
{
    return readTime(timeFromText);
}

QTime ReportRequest::timeTo() const
{
    return readTime(timeToText);
}

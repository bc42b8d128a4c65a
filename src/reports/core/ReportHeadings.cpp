/*
 * Builds heading functions that capture a prefix, and for period also a word placed between the
 * dates. When one of these functions is called with a request, it joins the captured words with
 * the request's typed texts without reformatting them.
 */
#include "ReportHeadings.h"

namespace ReportHeadings {

ReportDefinition::HeadingBuilder period(const QString &prefix, const QString &toWord)
{
    return [prefix, toWord](const ReportRequest &request) {
        return prefix + request.fromText + toWord + request.toText;
    };
}

ReportDefinition::HeadingBuilder periodAndTimes(const QString &prefix)
{
    return [prefix](const ReportRequest &request) {
        // Two spaces separate each date from its time, and a fixed " to " joins the two halves.
        return prefix + request.fromText + QStringLiteral("  ") + request.timeFromText
               + QStringLiteral(" to ") + request.toText + QStringLiteral("  ")
               + request.timeToText;
    };
}

} // namespace ReportHeadings

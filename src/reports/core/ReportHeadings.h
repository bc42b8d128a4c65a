#pragma once

#include "ReportDefinition.h"

// The heading lines the reports share, built from the boxes' texts as typed.
namespace ReportHeadings {

// "<prefix>dd/mm/yyyy<toWord>dd/mm/yyyy"
ReportDefinition::HeadingBuilder period(const QString &prefix, const QString &toWord);

// "<prefix>dd/mm/yyyy  <Time From> to dd/mm/yyyy  <Time To>": the summaries with a time window.
ReportDefinition::HeadingBuilder periodAndTimes(const QString &prefix);

} // namespace ReportHeadings

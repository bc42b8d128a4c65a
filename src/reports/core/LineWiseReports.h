#pragma once

#include "ReportDefinition.h"

#include <QList>

// Table wise Sale, Item wise Sale, Deleted/Modified Bills and Invoice Print Report: the reports
// that list single lines rather than whole bills.
namespace LineWiseReports {
QList<ReportDefinition> definitions();
}

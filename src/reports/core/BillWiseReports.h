#pragma once

#include "ReportDefinition.h"

#include <QList>

// Daily Sale, Discount Report, Table wise Bill, Debtor Report, Outstanding Bills and Daily Sale
// with Modified Bills: the reports that list one row per bill.
namespace BillWiseReports {
QList<ReportDefinition> definitions();
}

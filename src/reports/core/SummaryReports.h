#pragma once

#include "ReportDefinition.h"

#include <QList>

// Table wise, Item wise, Date wise and Day wise Summary, Date wise and Day wise Chart: the
// reports that total a period's lines, previewed in frmPrv1.
namespace SummaryReports {
QList<ReportDefinition> definitions();
}

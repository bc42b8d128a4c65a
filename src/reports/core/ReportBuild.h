#pragma once

#include "ReportQuery.h"
#include "ReportRequest.h"

#include <QSqlDatabase>

#include <memory>

class ReportRowSet;
struct ReportDefinition;

namespace ReportBuild {

// The report's statement for a request, written for the engine of db.
ReportQuery queryFor(const QSqlDatabase &db, const ReportDefinition &report, ReportRequest request);

// The report's rows for a request that passed its check, which become the process-wide row set
// of the report's kind; a summary also leaves its period in DrillDownRequest, so that its
// preview can open a detail report over the same days. Throws DbError, and the process-wide
// set is then empty.
std::shared_ptr<ReportRowSet> BuildReportQuery(const QSqlDatabase &db,
                                               const ReportDefinition &report,
                                               const ReportRequest &request);

} // namespace ReportBuild

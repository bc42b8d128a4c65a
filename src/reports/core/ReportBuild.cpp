#include "ReportBuild.h"

#include "DrillDownRequest.h"
#include "ReportDefinition.h"
#include "ReportRowSet.h"
#include "SharedRowSets.h"

namespace ReportBuild {

ReportQuery queryFor(const QSqlDatabase &db, const ReportDefinition &report, ReportRequest request)
{
    request.engine = SqlDialect::engineOf(db);
    return report.buildQuery(request);
}

std::shared_ptr<ReportRowSet> BuildReportQuery(const QSqlDatabase &db,
                                               const ReportDefinition &report,
                                               const ReportRequest &request)
{
    std::shared_ptr<ReportRowSet> &shared = SharedRowSets::of(report.rows);
    shared.reset();
    if (report.rows == RowSetKind::Summary) {
        DrillDownRequest &drill = DrillDownRequest::instance();
        drill.firstDate = request.firstDate();
        drill.lastDate = request.lastDate();
    }
    shared = ReportRowSet::open(db, queryFor(db, report, request));
    return shared;
}

} // namespace ReportBuild

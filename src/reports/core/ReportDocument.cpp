/*
 * Opens a report's layout file from the program's resources and fills it for the engine. Call
 * openLayout first, then bind. bind replaces the layout's data with the given rows and sets its
 * "CompanyName" and "Heading" texts.
 */
#include "ReportDocument.h"

#include "ProgramPaths.h"
#include "Report.h"
#include "ReportDefinition.h"

namespace ReportDocument {

std::shared_ptr<Report> openLayout(const ReportDefinition &report)
{
    return Report::open(ProgramPaths::resourceFile(report.layoutFile));
}

void bind(Report &layout,
          const ReportDefinition &report,
          const ReportRequest &request,
          std::shared_ptr<const ReportRows> rows,
          const QString &companyName)
{
    layout.discardSavedData();
    layout.setData(std::move(rows));
    layout.setText(QStringLiteral("CompanyName"), companyName);
    // The heading is built from the request's texts as typed.
    layout.setText(QStringLiteral("Heading"), report.engineHeading(request));
}

} // namespace ReportDocument

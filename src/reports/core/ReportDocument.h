#pragma once

#include <QString>

#include <memory>

class Report;
class ReportRows;
struct ReportDefinition;
struct ReportRequest;

// A report's layout made ready for the engine: the layout file beside the program, the rows
// bound to it, the company name and the heading set.
namespace ReportDocument {

// Throws ReportError when the layout file is missing or malformed.
std::shared_ptr<Report> openLayout(const ReportDefinition &report);

void bind(Report &layout,
          const ReportDefinition &report,
          const ReportRequest &request,
          std::shared_ptr<const ReportRows> rows,
          const QString &companyName);

} // namespace ReportDocument

#include "ReportCatalogue.h"

#include "BillWiseReports.h"
#include "LineWiseReports.h"
#include "SummaryReports.h"

namespace ReportCatalogue {

const QList<ReportDefinition> &all()
{
    static const QList<ReportDefinition> reports = BillWiseReports::definitions()
                                                   + LineWiseReports::definitions()
                                                   + SummaryReports::definitions();
    return reports;
}

const ReportDefinition *byFormName(const QString &formName)
{
    for (const ReportDefinition &report : all()) {
        if (report.formName == formName)
            return &report;
    }
    return nullptr;
}

const ReportDefinition *byName(const QString &name)
{
    for (const ReportDefinition &report : all()) {
        if (report.name.compare(name, Qt::CaseInsensitive) == 0)
            return &report;
    }
    return nullptr;
}

} // namespace ReportCatalogue

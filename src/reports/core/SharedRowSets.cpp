#include "SharedRowSets.h"

#include "ReportRowSet.h"

namespace SharedRowSets {

std::shared_ptr<ReportRowSet> &ReportRecordset()
{
    static std::shared_ptr<ReportRowSet> rows;
    return rows;
}

std::shared_ptr<ReportRowSet> &SummaryRecordset()
{
    static std::shared_ptr<ReportRowSet> rows;
    return rows;
}

std::shared_ptr<ReportRowSet> &of(RowSetKind kind)
{
    return kind == RowSetKind::Detail ? ReportRecordset() : SummaryRecordset();
}

void close()
{
    ReportRecordset().reset();
    SummaryRecordset().reset();
}

} // namespace SharedRowSets

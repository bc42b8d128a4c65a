#pragma once

#include "ReportInputs.h"
#include "ReportQuery.h"
#include "ReportRequest.h"

// The queries of the summaries and the two charts: a period's bill lines totalled by table,
// item, date or weekday. Each returns the row set's columns in the order and under the names
// the preview and the layouts read.
namespace SummaryQueries {

// tcode, tno, totqty, totamt; ordered by table number
ReportQuery tableSummary(const ReportRequest &request, const ReportInputs &inputs);
// icode, gname, iname, totqty, totamt; ordered by item name, a group chosen or not
ReportQuery itemSummary(const ReportRequest &request, const ReportInputs &inputs);
// bdate, totamt, ntaxamt, taxamount, tottax, totdisc, netamt, totcredit
ReportQuery dateSummary(const ReportRequest &request, const ReportInputs &inputs);
// dname, totqty, totamt, tottax, totdisc, totaddamt, netamt; weekdays without sales absent
ReportQuery daySummary(const ReportRequest &request, const ReportInputs &inputs);
// bdate, totqty, totamt, tottax, netamt
ReportQuery dateChart(const ReportRequest &request, const ReportInputs &inputs);
// dname, totqty, totamt, tottax, netamt
ReportQuery dayChart(const ReportRequest &request, const ReportInputs &inputs);

} // namespace SummaryQueries

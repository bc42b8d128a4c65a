#pragma once

#include "ReportInputs.h"
#include "ReportQuery.h"
#include "ReportRequest.h"

// The queries of the reports that list single lines: the bill lines by table or by item, the
// audit copies of deleted or changed bills, and the print counts of the bills.
namespace LineWiseQueries {

// billno, tno, billno, bdate, persons, iname, qty, totamt; by table number, date, bill
ReportQuery tableSale(const ReportRequest &request, const ReportInputs &inputs);
// billno, iname, billno, bdate, persons, tno, qty, totamt; by item name, date, bill
ReportQuery itemSale(const ReportRequest &request, const ReportInputs &inputs);
// billno, bdate, persons, tno, totamt, user, ddate, dtime: by the bill's own date
ReportQuery deletedOrModified(const ReportRequest &request, const ReportInputs &inputs);
// regno, countinv: the bills printed in the period at least "Min Copies" times
ReportQuery invoicePrints(const ReportRequest &request, const ReportInputs &inputs);

} // namespace LineWiseQueries

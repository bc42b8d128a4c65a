#pragma once

#include "ReportInputs.h"
#include "ReportQuery.h"
#include "ReportRequest.h"

// The queries of the six reports that list one row per bill. Each returns the row set's columns
// in the order and under the names the preview and the layouts read.
namespace BillWiseQueries {

// billno, bdate, btime, persons, tno, cuname, totamt, ntaxamt, taxamount, tottax, totdisc,
// totaddamt, netamt, totcredit, ref1
ReportQuery dailySale(const ReportRequest &request, const ReportInputs &inputs);
// as Daily Sale, then discper; only bills with a discount percentage
ReportQuery discountReport(const ReportRequest &request, const ReportInputs &inputs);
// as Daily Sale with the cash account's own name, and the table chosen
ReportQuery tableWiseBill(const ReportRequest &request, const ReportInputs &inputs);
// the first twelve of Daily Sale, credit bills only
ReportQuery debtorReport(const ReportRequest &request, const ReportInputs &inputs);
// billno, bdate, btime, cuname, totamt, RCode, Amount: one row per receipt of a credit bill
ReportQuery outstandingBills(const ReportRequest &request, const ReportInputs &inputs);
// as Daily Sale up to totcredit, then user, ddate, dtime: the bills changed in the period, as
// they stand and as they stood before each change
ReportQuery dailySaleWithModified(const ReportRequest &request, const ReportInputs &inputs);

} // namespace BillWiseQueries

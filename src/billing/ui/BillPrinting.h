#pragma once

#include "DbError.h"
#include "InvoicePrintLog.h"

#include <QSqlDatabase>

#include <optional>

class ReportWindow;

// Prints a stored bill through the bill layout (Bill.rpt beside the program): straight to the
// bill printer when Database/Output says so, logging the print, or into the report window,
// whose print button logs it. A failure is shown to the cashier; the bill stays stored.
// When the counter has a receipt printer (SlipPrinterSetting), the bill goes there as a slip
// instead, from a worker thread: the call returns before the printer answers, the print is
// logged once the printer has it, and a printer's failure is shown to the cashier then.
namespace BillPrinting {

// Returns true when the bill was printed, shown or sent to the receipt printer; a failure has
// been shown.
bool print(const QSqlDatabase &db, qint64 billNumber, InvoicePrintLog::Location location);

// The same, returning the failure for the caller to explain.
std::optional<DbError> tryPrint(const QSqlDatabase &db,
                                qint64 billNumber,
                                InvoicePrintLog::Location location);

// What the cashier is told when a bill just stored could not be printed: that it is stored, why
// it did not print, how to print it again, and which setting names the printer when there is none.
QString notPrintedMessage(qint64 billNumber, const DbError &failure);

// Every print of a bill from this report window (a bill's tag) adds its row to the invoice
// print log on the signed-in company's data file; a failure to log is shown, the print stands.
void logPrintsOf(ReportWindow *window);

// Direct prints go to this PDF file instead of a printer (a counter without a printer, tests).
void setPrintToFile(const QString &pdfPath);

} // namespace BillPrinting

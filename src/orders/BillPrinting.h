#pragma once

#include "InvoicePrintLog.h"

#include <QSqlDatabase>

// Prints a stored bill through the bill layout (Bill.rpt beside the program): straight to the
// bill printer when Database/Output says so, logging the print, or into the report window,
// whose print button logs it. A failure is shown to the cashier; the bill stays stored.
namespace BillPrinting {

// Returns true when the bill was printed or shown.
bool print(const QSqlDatabase &db, qint64 billNumber, InvoicePrintLog::Location location);

// Direct prints go to this PDF file instead of a printer (a counter without a printer, tests).
void setPrintToFile(const QString &pdfPath);

} // namespace BillPrinting

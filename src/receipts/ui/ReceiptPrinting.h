#pragma once

#include <QSqlDatabase>
#include <QString>

// Prints a stored receipt with all its lines through the receipt layout (RcptMulti.rpt beside
// the program): straight to the receipt printer (Options/RcptPrinter, by name; else the
// layout's own) when Database/Output says so, counting the print in the 'RECEIPT' document
// counter, or into the report window, whose prints are not counted. A failure is shown to the
// cashier and nothing is counted. When the counter has a receipt printer (SlipPrinterSetting),
// the receipt goes there as a slip instead, from a worker thread, and is counted once the
// printer has it.
namespace ReceiptPrinting {

// Returns true when the receipt was printed, shown or sent to the receipt printer.
bool print(const QSqlDatabase &db, qint64 receiptCode);

// Direct prints go to this PDF file instead of a printer (a counter without a printer, tests).
void setPrintToFile(const QString &pdfPath);

} // namespace ReceiptPrinting

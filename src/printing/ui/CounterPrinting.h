#pragma once

#include "SettingKey.h"

#include <QString>

#include <memory>

class Report;

// Bills and receipts leave the counter the same way: their own layout beside the program, their
// own printer named in [Options] (with the Driver and Port keys), and Database/Output choosing
// between that printer and the report window. Every failure throws ReportError (a DbError).
namespace CounterPrinting {

// The layout opened, its printer chosen from printerKey (empty: the layout's own), and direct
// prints sent to the print-to file when one is set.
std::shared_ptr<Report> open(const QString &layoutFile, const SettingKey &printerKey);

// Database/Output: any number but 0 sends straight to the printer; 0 shows the report window.
bool goesToPrinter();

// Direct prints go to this PDF file instead of a printer (a counter without a printer, tests);
// an empty path restores the printer.
void setPrintToFile(const QString &pdfPath);

} // namespace CounterPrinting

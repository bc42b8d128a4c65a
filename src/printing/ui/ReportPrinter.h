#pragma once

#include <QString>
#include <QStringList>

class Report;

// A report on the desktop's printers (CUPS queues through Qt's print support). Every failure
// throws ReportError.
namespace ReportPrinter {

QStringList availablePrinters();

// The printer by its name; driver and port have no meaning on Linux. An empty name keeps the
// layout's own printer. An unknown name is refused, never replaced by another printer.
void select(Report &report, const QString &driver, const QString &name, const QString &port);

// The report's printer: the chosen one, else the layout's, else the system's default; empty
// when there is none.
QString nameOf(const Report &report);

// Whether a printer must be chosen before the report can print: it goes to no file, neither it
// nor the system names a printer, but the system has some (CUPS without a default).
bool needsChoice(const Report &report);

// Prints on the report's printer (or into its print-to file) without asking anything.
void print(const Report &report);

} // namespace ReportPrinter

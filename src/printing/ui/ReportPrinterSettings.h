#pragma once

class Report;

// The printer of the report screens, kept in orvan.ini section "Printer": key "Printer" (a
// printer name), "Paper" and "Orient" (our codes as decimal text). Every report screen reads
// them when it opens and the printer setup writes them, so they are common to all reports.
namespace ReportPrinterSettings {

// Applies each key that is not empty; throws ReportError for an unknown printer or code.
void apply(Report &report);
void save(const Report &report);

} // namespace ReportPrinterSettings

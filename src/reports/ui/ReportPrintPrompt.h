#pragma once

class QWidget;
class Report;

// A report printed the way the report screens print: through the system's print dialog, preset
// to the report's printer, paper and orientation, so that the user confirms or changes them
// (bills and receipts print without asking). While the dialogs are scripted (tests) it shows
// nothing and takes the queued answer: true prints, anything else cancels.
namespace ReportPrintPrompt {

// True when printed; throws ReportError when the print fails.
bool print(const Report &report, QWidget *owner);

} // namespace ReportPrintPrompt

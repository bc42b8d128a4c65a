#pragma once

class QWidget;
class Report;

// The printer setup of a report: the system's print dialog, owned by the calling screen, for
// the printer, paper and orientation. While the dialogs are scripted (tests) it shows nothing
// and takes the queued answer instead: a map with "printer", "paper" and "orient", or anything
// else for Cancel.
namespace PrinterSetupDialog {

// True when the user confirmed; the report then carries the choice. Throws ReportError when the
// chosen paper or printer cannot serve.
bool run(Report &report, QWidget *owner);

} // namespace PrinterSetupDialog

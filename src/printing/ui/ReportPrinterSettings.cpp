#include "ReportPrinterSettings.h"

#include "Numbers.h"
#include "PrinterKeys.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "Settings.h"

namespace ReportPrinterSettings {
void apply(Report &report)
{
    const QString printer = ReadIniValue(PrinterKeys::Printer);
    if (!printer.isEmpty())
        ReportPrinter::select(report, QString(), printer, QString());
    const QString paper = ReadIniValue(PrinterKeys::Paper);
    if (!paper.isEmpty())
        report.setPaperSize(int(Numbers::leadingWhole(paper)));
    const QString orientation = ReadIniValue(PrinterKeys::Orientation);
    if (!orientation.isEmpty())
        report.setOrientation(int(Numbers::leadingWhole(orientation)));
}

void save(const Report &report)
{
    WriteIniValue(PrinterKeys::Printer, ReportPrinter::nameOf(report));
    WriteIniValue(PrinterKeys::Paper, QString::number(report.paperSize()));
    WriteIniValue(PrinterKeys::Orientation, QString::number(report.orientation()));
}

} // namespace ReportPrinterSettings

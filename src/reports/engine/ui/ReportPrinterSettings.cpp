#include "ReportPrinterSettings.h"

#include "Numbers.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "Settings.h"

namespace ReportPrinterSettings {
namespace {

const QString Section = QStringLiteral("Printer");

} // namespace

void apply(Report &report)
{
    const QString printer = ReadIniValue(Section, QStringLiteral("Printer"));
    if (!printer.isEmpty())
        ReportPrinter::select(report, QString(), printer, QString());
    const QString paper = ReadIniValue(Section, QStringLiteral("Paper"));
    if (!paper.isEmpty())
        report.setPaperSize(int(Numbers::leadingWhole(paper)));
    const QString orientation = ReadIniValue(Section, QStringLiteral("Orient"));
    if (!orientation.isEmpty())
        report.setOrientation(int(Numbers::leadingWhole(orientation)));
}

void save(const Report &report)
{
    WriteIniValue(Section, QStringLiteral("Printer"), ReportPrinter::nameOf(report));
    WriteIniValue(Section, QStringLiteral("Paper"), QString::number(report.paperSize()));
    WriteIniValue(Section, QStringLiteral("Orient"), QString::number(report.orientation()));
}

} // namespace ReportPrinterSettings

#include "PrinterSetupDialog.h"

#include "Dialogs.h"
#include "PaperCodes.h"
#include "Report.h"
#include "ReportPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace PrinterSetupDialog {
namespace {

bool runScripted(Report &report)
{
    const QVariant answer = Dialogs::scriptedAnswer(QStringLiteral("Printer Setup"),
                                                    QStringLiteral("Printer Setup"));
    if (answer.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap choice = answer.toMap();
    ReportPrinter::select(report,
                          QString(),
                          choice.value(QStringLiteral("printer")).toString(),
                          QString());
    if (choice.contains(QStringLiteral("paper")))
        report.setPaperSize(choice.value(QStringLiteral("paper")).toInt());
    if (choice.contains(QStringLiteral("orient")))
        report.setOrientation(choice.value(QStringLiteral("orient")).toInt());
    return true;
}

} // namespace

bool run(Report &report, QWidget *owner)
{
    if (Dialogs::isScripted())
        return runScripted(report);
    QPrinter printer(QPrinter::HighResolution);
    if (!ReportPrinter::nameOf(report).isEmpty())
        printer.setPrinterName(ReportPrinter::nameOf(report));
    printer.setPageLayout(report.pageLayout());
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ReportPrinter::select(report, QString(), printer.printerName(), QString());
    // A paper our codes do not name keeps the report's own.
    if (const auto paper = PaperCodes::byPageSize(printer.pageLayout().pageSize()))
        report.setPaperSize(paper->code);
    report.setOrientation(PaperCodes::orientationCode(printer.pageLayout().orientation()));
    return true;
}

} // namespace PrinterSetupDialog

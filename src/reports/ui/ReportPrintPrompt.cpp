#include "ReportPrintPrompt.h"

#include "Dialogs.h"
#include "Report.h"
#include "ReportPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ReportPrintPrompt {

bool print(const Report &report, QWidget *owner)
{
    if (Dialogs::isScripted()) {
        const QVariant answer = Dialogs::scriptedAnswer(QStringLiteral("Print"),
                                                        QStringLiteral("Print"));
        if (answer.typeId() != QMetaType::Bool || !answer.toBool())
            return false;
        ReportPrinter::print(report);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!report.printToFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(report.printToFile());
    } else if (!ReportPrinter::nameOf(report).isEmpty()) {
        printer.setPrinterName(ReportPrinter::nameOf(report));
    }
    printer.setPageLayout(report.pageLayout());
    printer.setFullPage(false);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    report.render(&printer);
    return true;
}

} // namespace ReportPrintPrompt

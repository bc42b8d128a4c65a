#include "ReportPrinter.h"

#include "Report.h"
#include "ReportError.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

ReportError unknownPrinter(const QString &name)
{
    return ReportError(ReportError::UnknownPrinter,
                       QStringLiteral("There is no printer named \"%1\" on this computer").arg(name));
}

// Throws when there is no printer at all or the named one is unknown.
QString printerToUse(const Report &report)
{
    const QString name = ReportPrinter::nameOf(report);
    if (name.isEmpty()) {
        throw ReportError(ReportError::NoPrinter,
                          QStringLiteral("No printer is set up on this computer: add one in the "
                                         "system's printer settings"));
    }
    // QPrinter would quietly take the default printer for a name it does not know.
    if (!ReportPrinter::availablePrinters().contains(name))
        throw unknownPrinter(name);
    return name;
}

} // namespace

namespace ReportPrinter {

QStringList availablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

void select(Report &report, const QString &, const QString &name, const QString &)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return;
    if (!availablePrinters().contains(wanted))
        throw unknownPrinter(wanted);
    report.setPrinterName(wanted);
}

QString nameOf(const Report &report)
{
    const QString name = report.printerName();
    return name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
}

bool needsChoice(const Report &report)
{
    return report.printToFile().isEmpty() && nameOf(report).isEmpty()
           && !availablePrinters().isEmpty();
}

void print(const Report &report)
{
    QPrinter printer(QPrinter::HighResolution);
    if (report.printToFile().isEmpty()) {
        printer.setPrinterName(printerToUse(report));
    } else {
        Report::checkWritable(report.printToFile());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(report.printToFile());
    }
    printer.setDocName(QFileInfo(report.layout().fileName).completeBaseName());
    printer.setFullPage(false);
    report.render(&printer);
}

} // namespace ReportPrinter

#include "CounterPrinting.h"

#include "CounterPrintingKeys.h"
#include "Numbers.h"
#include "OptionsKeys.h"
#include "ProgramPaths.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "Settings.h"

namespace CounterPrinting {
namespace {

QString &printFile()
{
    static QString path;
    return path;
}

} // namespace

std::shared_ptr<Report> open(const QString &layoutFile, const SettingKey &printerKey)
{
    std::shared_ptr<Report> report = Report::open(ProgramPaths::resourceFile(layoutFile));
    report->discardSavedData();
    const QString printer = ReadIniValue(printerKey);
    if (!printer.isEmpty())
        ReportPrinter::select(*report,
                              ReadIniValue(OptionsKeys::Driver),
                              printer,
                              ReadIniValue(OptionsKeys::Port));
    if (!printFile().isEmpty())
        report->setPrintToFile(printFile());
    return report;
}

bool goesToPrinter()
{
    return Numbers::leadingNumber(ReadIniValue(CounterPrintingKeys::Output)) != 0;
}

void setPrintToFile(const QString &pdfPath)
{
    printFile() = pdfPath;
}

} // namespace CounterPrinting

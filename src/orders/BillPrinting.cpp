/*
 * Builds a bill's report from the Bill.rpt layout and the rows of BillPrintQuery, then either
 * prints it at once and logs the print, or hands it to the report window. A PDF path set through
 * setPrintToFile is kept for the rest of the process and applies to every report built after it.
 */
#include "BillPrinting.h"

#include "AppState.h"
#include "BillPrintQuery.h"
#include "DbError.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "Numbers.h"
#include "ProgramFolder.h"
#include "Report.h"
#include "ReportWindow.h"
#include "Settings.h"

namespace BillPrinting {
namespace {

// A function-local static holds the path, shared by every later bill; empty means the report is
// printed rather than written to a file.
QString &printFile()
{
    static QString path;
    return path;
}

std::shared_ptr<Report> billReport(const QSqlDatabase &db, qint64 billNumber)
{
    std::shared_ptr<Report> report = Report::open(
        ProgramFolder::filePath(QStringLiteral("Bill.rpt")));
    const AppState &state = AppState::instance();
    QSqlQuery rows = BillPrintQuery::rows(db,
                                          {state.CompanyName,
                                           state.CompanyAddress1,
                                           state.CompanyAddress2,
                                           state.CompanyAddress3},
                                          billNumber);
    report->discardSavedData();
    report->setData(std::make_shared<MemoryRows>(MemoryRows::fromQuery(rows)));
    // The printer is changed only when a bill printer is configured; the driver and port are read
    // alongside it.
    const QString printer = ReadIniValue(QStringLiteral("Options"), QStringLiteral("BillPrinter"));
    if (!printer.isEmpty())
        report->selectPrinter(ReadIniValue(QStringLiteral("Options"), QStringLiteral("Driver")),
                              printer,
                              ReadIniValue(QStringLiteral("Options"), QStringLiteral("Port")));
    if (!printFile().isEmpty())
        report->setPrintToFile(printFile());
    return report;
}

} // namespace

bool print(const QSqlDatabase &db, qint64 billNumber, InvoicePrintLog::Location location)
{
    try {
        std::shared_ptr<Report> report = billReport(db, billNumber);
        // A non-zero leading number in Database/Output, say "1", prints at once; "0" opens the
        // window, and the tag lets the window log the print itself.
        if (Numbers::leadingNumber(
                ReadIniValue(QStringLiteral("Database"), QStringLiteral("Output")))
            != 0) {
            report->print();
            // Logged only once the print went out.
            InvoicePrintLog::write(db, location, InvoicePrintLog::Mode::Direct, billNumber);
        } else {
            ReportWindow::showReport(QStringLiteral("Report"),
                                     report,
                                     InvoicePrintLog::tag(location, billNumber));
        }
        return true;
    } catch (const DbError &error) {
        Dialogs::message(error.text());
        return false;
    }
}

void setPrintToFile(const QString &pdfPath)
{
    printFile() = pdfPath;
}

} // namespace BillPrinting

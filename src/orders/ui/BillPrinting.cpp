#include "BillPrinting.h"

#include "AppState.h"
#include "BillPrintQuery.h"
#include "DbError.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "Numbers.h"
#include "ProgramFolder.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ReportWindow.h"
#include "Settings.h"

namespace BillPrinting {
namespace {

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
    const QString printer = ReadIniValue(QStringLiteral("Options"), QStringLiteral("BillPrinter"));
    if (!printer.isEmpty())
        ReportPrinter::select(*report,
                              ReadIniValue(QStringLiteral("Options"), QStringLiteral("Driver")),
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
        if (Numbers::leadingNumber(
                ReadIniValue(QStringLiteral("Database"), QStringLiteral("Output")))
            != 0) {
            ReportPrinter::print(*report);
            // Logged only once the print went out.
            InvoicePrintLog::write(db,
                                   location,
                                   InvoicePrintLog::Mode::Direct,
                                   billNumber,
                                   AppState::instance().UserId);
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

void logPrintsOf(ReportWindow *window)
{
    QObject::connect(window, &ReportWindow::printed, window, [](const QString &tag) {
        const auto bill = InvoicePrintLog::readTag(tag);
        if (!bill)
            return;
        try {
            InvoicePrintLog::write(AppState::instance().DataConnection,
                                   bill->location,
                                   InvoicePrintLog::Mode::ReportWindow,
                                   bill->billNo,
                                   AppState::instance().UserId);
        } catch (const DbError &error) {
            Dialogs::message(error.text());
        }
    });
}

void setPrintToFile(const QString &pdfPath)
{
    printFile() = pdfPath;
}

} // namespace BillPrinting

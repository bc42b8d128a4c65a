#include "BillPrinting.h"

#include "AppState.h"
#include "BillPrintQuery.h"
#include "Command.h"
#include "CounterPrinting.h"
#include "DbError.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "OptionsKeys.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportPrinter.h"
#include "ReportWindow.h"

namespace BillPrinting {
namespace {

std::shared_ptr<Report> billReport(const QSqlDatabase &db, qint64 billNumber)
{
    std::shared_ptr<Report> report = CounterPrinting::open(QStringLiteral("Bill.rpt"),
                                                           OptionsKeys::BillPrinter);
    const AppState &state = AppState::instance();
    report->setData(BillPrintQuery::printRows(db,
                                              {state.CompanyName,
                                               state.CompanyAddress1,
                                               state.CompanyAddress2,
                                               state.CompanyAddress3},
                                              billNumber));
    return report;
}

} // namespace

bool print(const QSqlDatabase &db, qint64 billNumber, InvoicePrintLog::Location location)
{
    const std::optional<DbError> failure = tryPrint(db, billNumber, location);
    if (failure)
        Command::showFailure(*failure);
    return !failure;
}

std::optional<DbError> tryPrint(const QSqlDatabase &db,
                                qint64 billNumber,
                                InvoicePrintLog::Location location)
{
    try {
        std::shared_ptr<Report> report = billReport(db, billNumber);
        if (CounterPrinting::goesToPrinter()) {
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
    } catch (const DbError &error) {
        return error;
    }
    return std::nullopt;
}

QString notPrintedMessage(qint64 billNumber, const DbError &failure)
{
    QString text = QStringLiteral("Bill No. %1 is stored, but it was not printed:\n%2\n\n")
                       .arg(billNumber)
                       .arg(Command::failureText(failure));
    if (failure.number() == ReportError::NoPrinter
        || failure.number() == ReportError::UnknownPrinter)
        text += QStringLiteral(
            "The bill printer is named by BillPrinter in the [Options] section "
            "of orvan.ini; left empty, the computer's default printer is used. ");
    text += QStringLiteral("Print the bill again from Bill Correction with Print Bill.");
    return text;
}

void logPrintsOf(ReportWindow *window)
{
    QObject::connect(window, &ReportWindow::printed, window, [](const QString &tag) {
        const auto bill = InvoicePrintLog::readTag(tag);
        if (!bill)
            return;
        Command::run([&] {
            InvoicePrintLog::write(AppState::instance().DataConnection,
                                   bill->location,
                                   InvoicePrintLog::Mode::ReportWindow,
                                   bill->billNo,
                                   AppState::instance().UserId);
        });
    });
}

void setPrintToFile(const QString &pdfPath)
{
    CounterPrinting::setPrintToFile(pdfPath);
}

} // namespace BillPrinting

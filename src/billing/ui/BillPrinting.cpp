/*
 * Prints a stored bill. tryPrint loads the receipt-printer setting first; when one is set, the
 * slip is built from the database on this thread, and only its bytes go to SlipSending, whose
 * callback logs the print once the printer has taken it. Without a receipt printer, Bill.rpt is
 * filled with the bill's print rows and either printed directly and logged, or shown in a report
 * window tagged with the bill, so that logPrintsOf can log a later print from there. A DbError
 * raised along the way is returned by tryPrint and shown by print.
 */
#include "BillPrinting.h"

#include "AppState.h"
#include "BillPrintQuery.h"
#include "BillSlip.h"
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
#include "SlipPrinterSetting.h"
#include "SlipSending.h"

namespace BillPrinting {
namespace {

// The company lines come from AppState's signed-in company at each call, so a bill always carries
// the current company's name and address.
BillPrintQuery::Company signedInCompany()
{
    const AppState &state = AppState::instance();
    return {state.CompanyName, state.CompanyAddress1, state.CompanyAddress2, state.CompanyAddress3};
}

// Opens Bill.rpt under the BillPrinter option and fills it with the bill's print rows; the caller
// decides whether it goes to a printer or to a window.
std::shared_ptr<Report> billReport(const QSqlDatabase &db, qint64 billNumber)
{
    std::shared_ptr<Report> report = CounterPrinting::open(QStringLiteral("Bill.rpt"),
                                                           OptionsKeys::BillPrinter);
    report->setData(BillPrintQuery::printRows(db, signedInCompany(), billNumber));
    return report;
}

// QString::arg fills every %1, so for bill 42 the number appears both in the heading and in the
// command "orvan-print bill 42"; the reason and the setting's place then take %2 and %3.
QString slipNotPrintedMessage(qint64 billNumber, const QString &reason)
{
    return QStringLiteral("Bill No. %1 is stored, but it was not printed:\n%2\n\n"
                          "Print the bill again from Bill Correction with Print Bill, or with "
                          "orvan-print bill %1. The receipt printer is set in %3.")
        .arg(billNumber)
        .arg(reason, SlipSending::settingPlace());
}

// The slip is made here, where the connection lives; only its bytes go to the printer's thread,
// and the print is logged when the printer has taken it, as a direct page print is.
void sendSlip(const QSqlDatabase &db,
              qint64 billNumber,
              InvoicePrintLog::Location location,
              const SlipPrinterSetting &printer)
{
    const AppState &state = AppState::instance();
    // The cashier is known only for a bill just made at the counter, by whoever is signed in.
    const QString cashier = location == InvoicePrintLog::Location::TransactionEntries ? state.UserId
                                                                                      : QString();
    const std::optional<BillSlip> slip = BillSlip::read(db, signedInCompany(), billNumber, cashier);
    // An empty optional from BillSlip::read is taken as a bill with no lines, and the error is
    // thrown before anything reaches the printer.
    if (!slip)
        throw ReportError(ReportError::PrintFailed,
                          QStringLiteral("Bill No. %1 has no lines to print.").arg(billNumber));
    // Captured by value into the callback, so the print is logged under the user signed in when
    // the slip was sent, even though the callback runs later.
    const QString userId = state.UserId;
    SlipSending::send(
        printer,
        slip->bytes(printer.columns, printer.openDrawer),
        [db, location, billNumber, userId] {
            // The callback runs after tryPrint has returned, so no caller is left to take a
            // DbError; the log write goes through Command::run, as in logPrintsOf.
            Command::run([&] {
                InvoicePrintLog::write(db,
                                       location,
                                       InvoicePrintLog::Mode::Direct,
                                       billNumber,
                                       userId);
            });
        },
        [billNumber](const QString &reason) { return slipNotPrintedMessage(billNumber, reason); });
}

} // namespace

// True only when tryPrint returned no failure; the failure has already been shown to the cashier.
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
        // A configured receipt printer takes precedence over the report layout and the
        // direct-print option.
        const SlipPrinterSetting slipPrinter = SlipPrinterSetting::load();
        if (slipPrinter.isSet()) {
            sendSlip(db, billNumber, location, slipPrinter);
            // Success here means only that the slip was handed off; a printer failure arrives
            // later through the message callback, not through this return value.
            return std::nullopt;
        }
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
            // Nothing is logged on this path; the tag carries the location and bill number so that
            // logPrintsOf logs the print if the cashier prints from the window.
            ReportWindow::showReport(QStringLiteral("Report"),
                                     report,
                                     InvoicePrintLog::tag(location, billNumber));
        }
    } catch (const DbError &error) {
        // Only DbError is caught and returned rather than shown, so the caller can word the
        // message itself, for example with notPrintedMessage.
        return error;
    }
    return std::nullopt;
}

QString notPrintedMessage(qint64 billNumber, const DbError &failure)
{
    QString text = QStringLiteral("Bill No. %1 is stored, but it was not printed:\n%2\n\n")
                       .arg(billNumber)
                       .arg(Command::failureText(failure));
    // Only when no printer was found or the named one is unknown does the text add where the bill
    // printer is named.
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
    // The window is the connection's context, so the connection ends with the window; a tag that
    // readTag cannot read as a bill's tag is ignored.
    QObject::connect(window, &ReportWindow::printed, window, [](const QString &tag) {
        const auto bill = InvoicePrintLog::readTag(tag);
        if (!bill)
            return;
        Command::run([&] {
            // Logged against the signed-in company's data connection, not a database passed in by
            // a caller.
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

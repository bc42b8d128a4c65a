#include "ReceiptPrinting.h"

#include "AppState.h"
#include "Command.h"
#include "CounterPrinting.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "OptionsKeys.h"
#include "ReceiptPrintQuery.h"
#include "ReceiptSlip.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ReportWindow.h"
#include "SlipPrinterSetting.h"
#include "SlipSending.h"

namespace ReceiptPrinting {
namespace {

std::shared_ptr<Report> receiptReport(const QSqlDatabase &db, qint64 receiptCode)
{
    std::shared_ptr<Report> report = CounterPrinting::open(QStringLiteral("RcptMulti.rpt"),
                                                           OptionsKeys::ReceiptPrinter);
    QSqlQuery rows = ReceiptPrintQuery::rows(db, receiptCode);
    report->setData(std::make_shared<MemoryRows>(MemoryRows::fromQuery(rows)));
    report->setText(QStringLiteral("CompanyName"), AppState::instance().CompanyName);
    return report;
}

QString nothingToPrint(qint64 code)
{
    return QStringLiteral("Receipt %1 has no saved lines to print; save it first.").arg(code);
}

// The slip is made here, where the connection lives; only its bytes go to the printer's thread,
// and the print is counted when the printer has taken it, as a direct page print is.
bool sendSlip(const QSqlDatabase &db, qint64 receiptCode, const SlipPrinterSetting &printer)
{
    const std::optional<ReceiptSlip> slip = ReceiptSlip::read(db,
                                                              AppState::instance().CompanyName,
                                                              receiptCode);
    if (!slip || slip->receipt().lines.isEmpty()) {
        Dialogs::message(nothingToPrint(receiptCode));
        return false;
    }
    SlipSending::send(
        printer,
        slip->bytes(printer.columns),
        [db] { Command::run([&] { ReceiptPrintQuery::countPrint(db); }); },
        [receiptCode](const QString &reason) {
            return QStringLiteral("Receipt %1 is stored, but it was not printed:\n%2\n\n"
                                  "Print it again from Receipt Entry, or with orvan-print "
                                  "receipt %1. The receipt printer is set in %3.")
                .arg(receiptCode)
                .arg(reason, SlipSending::settingPlace());
        });
    return true;
}

} // namespace

bool print(const QSqlDatabase &db, qint64 receiptCode)
{
    bool shown = false;
    Command::run([&] {
        const SlipPrinterSetting slipPrinter = SlipPrinterSetting::load();
        if (slipPrinter.isSet()) {
            shown = sendSlip(db, receiptCode, slipPrinter);
            return;
        }
        std::shared_ptr<Report> report = receiptReport(db, receiptCode);
        // An empty page would look like a receipt given for money nobody stored.
        if (report->data()->rowCount() == 0) {
            Dialogs::message(nothingToPrint(receiptCode));
            return;
        }
        if (CounterPrinting::goesToPrinter()) {
            ReportPrinter::print(*report);
            shown = true;
            // Counted only once the print went out.
            ReceiptPrintQuery::countPrint(db);
        } else {
            ReportWindow::showReport(QStringLiteral("Report"), report, QString());
            shown = true;
        }
    });
    return shown;
}

void setPrintToFile(const QString &pdfPath)
{
    CounterPrinting::setPrintToFile(pdfPath);
}

} // namespace ReceiptPrinting

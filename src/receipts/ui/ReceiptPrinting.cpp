#include "ReceiptPrinting.h"

#include "AppState.h"
#include "Command.h"
#include "CounterPrinting.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "OptionsKeys.h"
#include "ReceiptPrintQuery.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ReportWindow.h"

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

} // namespace

bool print(const QSqlDatabase &db, qint64 receiptCode)
{
    bool shown = false;
    Command::run([&] {
        std::shared_ptr<Report> report = receiptReport(db, receiptCode);
        // An empty page would look like a receipt given for money nobody stored.
        if (report->data()->rowCount() == 0) {
            Dialogs::message(QStringLiteral("Receipt %1 has no saved lines to print; save it "
                                            "first.")
                                 .arg(receiptCode));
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

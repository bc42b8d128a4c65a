#include "ReceiptPrinting.h"

#include "AppState.h"
#include "Command.h"
#include "DatabaseKeys.h"
#include "Dialogs.h"
#include "MemoryRows.h"
#include "Numbers.h"
#include "OptionsKeys.h"
#include "ProgramFolder.h"
#include "ReceiptPrintQuery.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ReportWindow.h"
#include "Settings.h"

namespace ReceiptPrinting {
namespace {

QString &printFile()
{
    static QString path;
    return path;
}

std::shared_ptr<Report> receiptReport(const QSqlDatabase &db, qint64 receiptCode)
{
    std::shared_ptr<Report> report = Report::open(
        ProgramFolder::filePath(QStringLiteral("RcptMulti.rpt")));
    const QString printer = ReadIniValue(OptionsKeys::ReceiptPrinter);
    if (!printer.isEmpty())
        ReportPrinter::select(*report,
                              ReadIniValue(OptionsKeys::Driver),
                              printer,
                              ReadIniValue(OptionsKeys::Port));
    QSqlQuery rows = ReceiptPrintQuery::rows(db, receiptCode);
    report->discardSavedData();
    report->setData(std::make_shared<MemoryRows>(MemoryRows::fromQuery(rows)));
    report->setText(QStringLiteral("CompanyName"), AppState::instance().CompanyName);
    if (!printFile().isEmpty())
        report->setPrintToFile(printFile());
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
        if (Numbers::leadingNumber(ReadIniValue(DatabaseKeys::Output)) != 0) {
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
    printFile() = pdfPath;
}

} // namespace ReceiptPrinting

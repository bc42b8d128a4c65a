#include "ReportRequestScreen.h"

#include "AppState.h"
#include "Command.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "EmailKeys.h"
#include "Numbers.h"
#include "PrinterSetupDialog.h"
#include "ProgramPaths.h"
#include "Report.h"
#include "ReportBuild.h"
#include "ReportCatalogue.h"
#include "ReportChart.h"
#include "ReportChartPicture.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportPreviewWindow.h"
#include "ReportPrintPrompt.h"
#include "ReportPrinterSettings.h"
#include "ReportRowSet.h"
#include "ReportWindow.h"
#include "ScreenRights.h"
#include "Settings.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

QString &printFile()
{
    static QString path;
    return path;
}

// The rows of a checked request; nothing when the data file refused the query (said already).
std::shared_ptr<ReportRowSet> build(const QSqlDatabase &db,
                                    const ReportDefinition &report,
                                    const ReportRequest &request)
{
    WaitCursor wait;
    try {
        return ReportBuild::BuildReportQuery(db, report, request);
    } catch (const DbError &error) {
        // The chart screens always put two blanks after the number, the others three.
        Command::showFailure(error,
                             report.chart ? Command::Form::Numbered
                                          : Command::Form::NumberedThreeBlanks);
        return nullptr;
    }
}

bool hasRows(const std::shared_ptr<ReportRowSet> &rows)
{
    if (rows && rows->rowCount() > 0)
        return true;
    Dialogs::message(QStringLiteral("Nothing to print"));
    return false;
}

} // namespace

void ReportRequestScreen::setPrintToFile(const QString &pdfPath)
{
    printFile() = pdfPath;
}

bool ReportRequestScreen::checked(const ReportRequest &request)
{
    const std::optional<RequestRefusal> refusal = request.check(m_report.inputs);
    if (!refusal)
        return true;
    Dialogs::message(refusal->message);
    QLineEdit *box = nullptr;
    switch (refusal->field) {
    case RequestRefusal::Field::PeriodFrom:
        box = m_from;
        break;
    case RequestRefusal::Field::PeriodTo:
        box = m_to;
        break;
    case RequestRefusal::Field::TimeFrom:
        box = m_timeFrom;
        break;
    case RequestRefusal::Field::TimeTo:
        box = m_timeTo;
        break;
    case RequestRefusal::Field::MinCopies:
        box = m_minCopies;
        break;
    case RequestRefusal::Field::ChartType:
        box = m_chartType;
        break;
    }
    if (box) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    return false;
}

void ReportRequestScreen::preview()
{
    m_reuseRows->show();
    const ReportRequest request = this->request();
    if (!checked(request))
        return;
    m_lastRequest = request;
    m_lastRows = build(m_db, m_report, request);
    if (hasRows(m_lastRows))
        ReportPreviewWindow::open(m_report, m_report.previewHeading(request), m_lastRows, this);
}

void ReportRequestScreen::previewForDrillDown(const QString &formName, QWidget *anchor)
{
    DrillDownRequest &drill = DrillDownRequest::instance();
    // Consumed whatever happens, so that the next screen opened from the menu opens as usual.
    struct ClearPending
    {
        ~ClearPending() { DrillDownRequest::instance().pending = false; }
    } clear;
    const ReportDefinition *report = ReportCatalogue::byFormName(formName);
    if (!report || !drill.pending)
        return;
    if (!MayOpenScreen(formName)) {
        Dialogs::message(
            QStringLiteral("Your rights do not include the report %1.").arg(report->caption));
        return;
    }
    const ReportRequest request = ReportRequest::forDrillDown(report->inputs, drill);
    const std::shared_ptr<ReportRowSet> rows = build(AppState::instance().DataConnection,
                                                     *report,
                                                     request);
    if (hasRows(rows))
        ReportPreviewWindow::open(*report, report->previewHeading(request), rows, anchor);
}

// The rows the layout gets: those of the last preview as they are there when "Print Previewd
// Report" is ticked, else a new build.
std::shared_ptr<ReportRowSet> ReportRequestScreen::rowsForEngine()
{
    if (!m_reuseRows->isChecked() || !m_lastRows) {
        const ReportRequest request = this->request();
        if (!checked(request))
            return nullptr;
        m_lastRequest = request;
        m_lastRows = build(m_db, m_report, request);
    }
    return hasRows(m_lastRows) ? m_lastRows : nullptr;
}

std::shared_ptr<Report> ReportRequestScreen::layout()
{
    if (!m_layout)
        m_layout = ReportDocument::openLayout(m_report);
    return m_layout;
}

std::shared_ptr<Report> ReportRequestScreen::preparedReport(const std::shared_ptr<ReportRowSet> &rows)
{
    std::shared_ptr<Report> report = layout();
    const QString &companyName = AppState::instance().CompanyName;
    ReportDocument::bind(*report, m_report, m_lastRequest, rows, companyName);
    if (m_report.chart)
        report->setPicture(QStringLiteral("Chart"),
                           ReportChartPicture::draw(ReportChart::from(*rows,
                                                                      m_report.columns.first(),
                                                                      m_lastRequest,
                                                                      companyName)));
    ReportPrinterSettings::apply(*report);
    if (!printFile().isEmpty())
        report->setPrintToFile(printFile());
    return report;
}

void ReportRequestScreen::printPreview()
{
    const std::shared_ptr<ReportRowSet> rows = rowsForEngine();
    if (!rows)
        return;
    Command::run(
        [&] { ReportWindow::showReport(m_report.windowCaption, preparedReport(rows), QString()); });
}

void ReportRequestScreen::printReport()
{
    const std::shared_ptr<ReportRowSet> rows = rowsForEngine();
    if (!rows)
        return;
    Command::run([&] { ReportPrintPrompt::print(*preparedReport(rows), this); });
}

void ReportRequestScreen::emailReport()
{
    const std::shared_ptr<ReportRowSet> rows = rowsForEngine();
    if (!rows)
        return;
    const bool rtf = Numbers::leadingNumber(ReadIniValue(EmailKeys::Format)) == 0;
    // The attachment's name says what it holds, so that the recipient's mail program opens it.
    const QString path = ProgramPaths::dataFile(rtf ? QStringLiteral("Ledger.rtf")
                                                    : QStringLiteral("Ledger.pdf"));
    const MailMessage message{m_mailTo->text(),
                              m_mailCc->text(),
                              m_mailSubject->text(),
                              m_mailMessage->text()};
    Command::run([&] {
        // Without a mail program nothing is written: no attachment left behind for nobody.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
            throw ReportError(ReportError::MailUnavailable,
                              QStringLiteral("The report cannot be mailed: xdg-email was not "
                                             "found (install the xdg-utils package)."));
        preparedReport(rows)->mail(rtf ? Report::Format::Rtf : Report::Format::Pdf, path, message);
    });
}

void ReportRequestScreen::printerSetup()
{
    Command::run([&] {
        std::shared_ptr<Report> report = layout();
        try {
            ReportPrinterSettings::apply(*report);
        } catch (const DbError &) {
            // A printer that is gone is what the setup is there to mend.
        }
        if (PrinterSetupDialog::run(*report, this))
            ReportPrinterSettings::save(*report);
    });
}

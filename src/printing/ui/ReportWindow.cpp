#include "ReportWindow.h"

#include "Command.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FillMainArea.h"
#include "PrinterSetupDialog.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ReportView.h"
#include "ScreenSource.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString FormName = QStringLiteral("frmPrint");
constexpr int WholePage = -1;
constexpr int PageWidth = 0;
const QList<int> ZoomSteps = {50, 75, 100, 125, 150, 200, 300};
} // namespace

ReportWindow::ReportWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Report"));
    m_view = new ReportView(this);
    m_view->setObjectName(QStringLiteral("Viewer"));
    connect(m_view, &ReportView::failed, this, [](const DbError &error) {
        Command::showFailure(error);
    });
    connect(m_view, &ReportView::pagesCounted, this, &ReportWindow::showCount);
    connect(m_view, &ReportView::currentPageChanged, this, [this](int page) {
        const QSignalBlocker blocker(m_page);
        m_page->setValue(page + 1);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildButtons());
    layout->addWidget(m_view, 1);
}

ReportWindow::~ReportWindow() = default;

QWidget *ReportWindow::buildButtons()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    auto *print = new QPushButton(QStringLiteral("&Print"), strip);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setToolTip(QStringLiteral("Print Report"));
    connect(print, &QPushButton::clicked, this, &ReportWindow::printReport);
    auto *exportButton = new QPushButton(QStringLiteral("E&xport"), strip);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    exportButton->setToolTip(QStringLiteral("Export to a PDF or RTF file"));
    connect(exportButton, &QPushButton::clicked, this, &ReportWindow::exportReport);
    m_zoom = new QComboBox(strip);
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    m_zoom->addItem(QStringLiteral("Whole page"), WholePage);
    m_zoom->addItem(QStringLiteral("Page width"), PageWidth);
    for (int percent : ZoomSteps)
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        setZoomPercent(m_zoom->itemData(index).toInt());
    });
    auto *pageLabel = new QLabel(QStringLiteral("P&age"), strip);
    m_page = new QSpinBox(strip);
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_page->setRange(1, 1);
    m_page->setKeyboardTracking(false);
    m_page->setToolTip(QStringLiteral("Type a page number and press Enter"));
    pageLabel->setBuddy(m_page);
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) { m_view->showPage(page - 1); });
    m_pages = new QLabel(strip);
    m_pages->setObjectName(QStringLiteral("lblPages"));
    row->addWidget(print);
    row->addWidget(exportButton);
    row->addWidget(m_zoom);
    row->addSpacing(12);
    row->addWidget(pageLabel);
    row->addWidget(m_page);
    row->addWidget(m_pages);
    row->addStretch(1);
    return strip;
}

ReportWindow *ReportWindow::shared()
{
    const ScreenSource *screens = ScreenSource::installed();
    if (screens) {
        if (auto *opened = qobject_cast<ReportWindow *>(screens->open(FormName)))
            return opened;
    }
    // Without a main window (a test, a tool) the window still comes from the program's screens,
    // so that whoever follows its prints is attached to it.
    static QPointer<ReportWindow> own;
    if (!own) {
        own = screens ? qobject_cast<ReportWindow *>(screens->create(FormName)) : nullptr;
        if (!own)
            own = new ReportWindow();
    }
    return own;
}

ReportWindow *ReportWindow::showReport(const QString &caption,
                                       std::shared_ptr<Report> report,
                                       const QString &tag)
{
    ReportWindow *window = shared();
    window->setWindowTitle(caption);
    window->bringToFront();
    window->setReport(std::move(report), tag);
    // The command that asked for the report may still hand the focus back to its own screen
    // (the order panel closing after a bill), which would cover the report again: the window
    // comes forward once more when that command is done.
    QTimer::singleShot(0, window, &ReportWindow::bringToFront);
    return window;
}

void ReportWindow::bringToFront()
{
    fillMainArea(this);
    m_view->setFocus();
}

void ReportWindow::setReport(std::shared_ptr<Report> report, const QString &tag)
{
    m_report = std::move(report);
    m_tag = tag;
    Command::run([this] { m_view->setReport(m_report); });
    // A bill or a receipt is shown whole; a listing at the width of its pages.
    const bool onePage = m_view->isCounted() && m_view->pageCount() == 1;
    setZoomPercent(onePage ? WholePage : PageWidth);
}

void ReportWindow::setZoomPercent(int percent)
{
    if (percent == WholePage)
        m_view->setFit(ReportView::Fit::Page);
    else if (percent == PageWidth)
        m_view->setFit(ReportView::Fit::Width);
    else
        m_view->setZoom(percent / 100.0);
    m_zoom->setCurrentIndex(qMax(0, m_zoom->findData(percent)));
}

void ReportWindow::showCount(int count, bool complete)
{
    const QSignalBlocker blocker(m_page);
    m_page->setRange(1, qMax(1, count));
    m_pages->setText(complete ? QStringLiteral("of %1").arg(count)
                              : QStringLiteral("of %1 and more").arg(count));
}

// Escape puts the report away, as it leaves every screen; the cashier is back where the bill
// was made.
void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportWindow::printReport()
{
    if (!m_report)
        return;
    // CUPS may have printers without one of them the default: the user is offered the choice
    // rather than told that there is no printer.
    bool chosen = true;
    if (!Command::run([&] {
            if (ReportPrinter::needsChoice(*m_report))
                chosen = PrinterSetupDialog::run(*m_report, this);
        })
        || !chosen)
        return;
    // Nothing printed, nothing announced.
    if (Command::run([this] { ReportPrinter::print(*m_report); }))
        emit printed(m_tag);
}

void ReportWindow::exportReport()
{
    if (!m_report)
        return;
    QString path = Dialogs::saveFile(QStringLiteral("Export"),
                                     QStringLiteral("PDF files (*.pdf);;Rich text files (*.rtf)"),
                                     QStringLiteral("Report.pdf"));
    if (path.isEmpty())
        return;
    const bool rtf = QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive)
                     == 0;
    if (!rtf && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    Command::run([&] { m_report->exportTo(rtf ? Report::Format::Rtf : Report::Format::Pdf, path); });
}

#include "ReportWindow.h"

#include "Command.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Report.h"
#include "ReportPrinter.h"
#include "ScreenRegistry.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString FormName = QStringLiteral("frmPrint");
const QList<int> ZoomSteps = {50, 75, 100, 125, 150, 200, 300};
} // namespace

ReportWindow::ReportWindow(QWidget *parent)
    : QWidget(parent)
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Report"));
    m_viewer = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_viewer->setObjectName(QStringLiteral("Viewer"));
    connect(m_viewer, &QPrintPreviewWidget::paintRequested, this, &ReportWindow::paintPreview);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildButtons());
    layout->addWidget(m_viewer, 1);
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
    m_zoom->addItem(QStringLiteral("Page width"), 0);
    for (int percent : ZoomSteps)
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        setZoomPercent(m_zoom->itemData(index).toInt());
    });
    row->addWidget(print);
    row->addWidget(exportButton);
    row->addWidget(m_zoom);
    row->addStretch(1);
    return strip;
}

ReportWindow *ReportWindow::shared()
{
    if (auto *opened = qobject_cast<ReportWindow *>(ScreenRegistry::instance().open(FormName)))
        return opened;
    // Without a main window (a test, a tool) the window still comes from the registry's factory,
    // so that whoever follows its prints is attached to it.
    static QPointer<ReportWindow> own;
    if (!own) {
        const ScreenRegistry::Entry *entry = ScreenRegistry::instance().entry(FormName);
        own = entry ? qobject_cast<ReportWindow *>(entry->create()) : nullptr;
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
    window->setReport(std::move(report), tag);
    window->showMaximized();
    window->raise();
    return window;
}

void ReportWindow::setReport(std::shared_ptr<Report> report, const QString &tag)
{
    m_report = std::move(report);
    m_tag = tag;
    m_viewer->updatePreview();
    setZoomPercent(0);
}

void ReportWindow::setZoomPercent(int percent)
{
    if (percent <= 0) {
        m_viewer->fitToWidth();
        m_zoom->setCurrentIndex(0);
        return;
    }
    m_viewer->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The preview's factor 1 shows the page at the screen's size of the printed page.
    m_viewer->setZoomFactor(percent / 100.0);
    m_zoom->setCurrentIndex(m_zoom->findData(percent));
}

void ReportWindow::paintPreview(QPrinter *printer)
{
    if (!m_report)
        return;
    Command::run([&] { m_report->render(printer); });
}

void ReportWindow::printReport()
{
    if (!m_report)
        return;
    // Nothing printed, nothing announced.
    if (Command::run([this] { ReportPrinter::print(*m_report); }))
        emit printed(m_tag);
}

void ReportWindow::exportReport()
{
    if (!m_report)
        return;
    QString path = Dialogs::openFile(QStringLiteral("Export"),
                                     QStringLiteral("PDF files (*.pdf);;Rich text files (*.rtf)"),
                                     QStringLiteral("Report.pdf"),
                                     true);
    if (path.isEmpty())
        return;
    const bool rtf = QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive)
                     == 0;
    if (!rtf && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    Command::run([&] { m_report->exportTo(rtf ? Report::Format::Rtf : Report::Format::Pdf, path); });
}

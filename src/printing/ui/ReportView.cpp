#include "ReportView.h"

#include "LayoutUnits.h"
#include "Report.h"
#include "ReportPages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int Gap = 12; // pixels between pages and around them
// After the first page the rest are counted a slice at a time, between the user's events.
constexpr int CountSliceMilliseconds = 30;
constexpr int DrawnPages = 8;

} // namespace

ReportView::ReportView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_counting(new QTimer(this))
    , m_drawn(DrawnPages)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_counting->setInterval(0);
    connect(m_counting, &QTimer::timeout, this, &ReportView::countSome);
}

ReportView::~ReportView() = default;

void ReportView::setReport(std::shared_ptr<const Report> report)
{
    m_counting->stop();
    m_drawn.clear();
    m_pages.reset();
    m_shownPage = -1;
    if (report) {
        auto pages = report->pages();
        pages->countFirst();
        m_pages = std::move(pages);
        if (!m_pages->isCounted())
            m_counting->start();
    }
    applyFit();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pagesCounted(pageCount(), isCounted());
    emit currentPageChanged(currentPage());
}

int ReportView::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

bool ReportView::isCounted() const
{
    return !m_pages || m_pages->isCounted();
}

void ReportView::countSome()
{
    try {
        m_pages->countFor(CountSliceMilliseconds);
    } catch (const DbError &error) {
        fail(error);
        return;
    }
    if (m_pages->isCounted()) {
        m_counting->stop();
        m_drawn.clear(); // the page count on the pages drawn so far was not known yet
    }
    updateScrollBars();
    viewport()->update();
    emit pagesCounted(pageCount(), isCounted());
}

void ReportView::fail(const DbError &error)
{
    m_counting->stop();
    m_pages.reset();
    m_drawn.clear();
    updateScrollBars();
    viewport()->update();
    emit pagesCounted(0, true);
    emit failed(error);
}

void ReportView::setZoom(qreal zoom)
{
    m_fit = Fit::None;
    const int page = currentPage();
    m_zoom = qBound(0.05, zoom, 8.0);
    m_drawn.clear();
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

void ReportView::setFit(Fit fit)
{
    m_fit = fit;
    const int page = currentPage();
    applyFit();
    showPage(page);
}

void ReportView::applyFit()
{
    if (m_pages && m_fit != Fit::None) {
        const QSize page = pagePixels(0);
        const qreal width = qreal(viewport()->width() - 2 * Gap) / qMax(1, page.width());
        const qreal height = qreal(viewport()->height() - 2 * Gap) / qMax(1, page.height());
        m_zoom = qBound(0.05, m_zoom * (m_fit == Fit::Page ? qMin(width, height) : width), 8.0);
        m_drawn.clear();
    }
    updateScrollBars();
    viewport()->update();
}

qreal ReportView::pixelsPerUnit() const
{
    return m_zoom * logicalDpiX() / LayoutUnits::DotsPerInch;
}

QSize ReportView::pagePixels(int page) const
{
    const QSizeF paper = m_pages->pageLayout(page).fullRect(QPageLayout::Millimeter).size();
    const qreal scale = pixelsPerUnit();
    return QSize(qRound(LayoutUnits::fromMillimetres(paper.width()) * scale),
                 qRound(LayoutUnits::fromMillimetres(paper.height()) * scale));
}

int ReportView::pageTop(int page) const
{
    // Pages of a sheet paper are alike; only the pages of a roll each have their own length.
    if (!m_pages->isRoll())
        return Gap + page * (pagePixels(0).height() + Gap);
    int top = Gap;
    for (int index = 0; index < page; ++index)
        top += pagePixels(index).height() + Gap;
    return top;
}

void ReportView::updateScrollBars()
{
    if (!m_pages) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const int height = pageTop(pageCount());
    const int width = pagePixels(0).width() + 2 * Gap;
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(qMax(1, viewport()->height() / 20));
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(qMax(1, viewport()->width() / 20));
}

int ReportView::currentPage() const
{
    if (!m_pages || pageCount() == 0)
        return -1;
    // The page that holds the line a third down the view.
    const int line = verticalScrollBar()->value() + viewport()->height() / 3;
    int page = 0;
    if (!m_pages->isRoll()) {
        page = line / (pagePixels(0).height() + Gap);
    } else {
        while (page + 1 < pageCount() && pageTop(page + 1) <= line)
            ++page;
    }
    return qBound(0, page, pageCount() - 1);
}

void ReportView::showPage(int page)
{
    if (!m_pages || page < 0)
        return;
    try {
        m_pages->countTo(page);
    } catch (const DbError &error) {
        fail(error);
        return;
    }
    updateScrollBars();
    page = qMin(page, pageCount() - 1);
    verticalScrollBar()->setValue(pageTop(page) - Gap);
    viewport()->update();
    emit pagesCounted(pageCount(), isCounted());
}

void ReportView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit != Fit::None) {
        const int page = currentPage();
        applyFit();
        if (page >= 0)
            verticalScrollBar()->setValue(pageTop(page) - Gap);
    } else {
        updateScrollBars();
    }
}

void ReportView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = currentPage();
    if (page != m_shownPage) {
        m_shownPage = page;
        emit currentPageChanged(page);
    }
}

void ReportView::keyPressEvent(QKeyEvent *event)
{
    if (m_pages && event->key() == Qt::Key_Home)
        showPage(0);
    else if (m_pages && event->key() == Qt::Key_End)
        showPage(std::numeric_limits<int>::max());
    else
        QAbstractScrollArea::keyPressEvent(event);
}

// A page drawn once at the zoom and kept while it stays near the view, so that scrolling
// repaints pictures, not reports.
QPixmap ReportView::pagePicture(int page)
{
    if (QPixmap *drawn = m_drawn.object(page))
        return *drawn;
    const QSize size = pagePixels(page);
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QMarginsF margins = m_pages->pageLayout(page).margins(QPageLayout::Millimeter);
    const qreal scale = pixelsPerUnit();
    painter.translate(LayoutUnits::fromMillimetres(margins.left()) * scale,
                      LayoutUnits::fromMillimetres(margins.top()) * scale);
    painter.scale(scale, scale);
    m_pages->paintPage(painter, page);
    painter.end();
    m_drawn.insert(page, new QPixmap(picture));
    return picture;
}

void ReportView::paintEvent(QPaintEvent *)
{
    if (!m_pages)
        return;
    QPainter painter(viewport());
    const int scrollTop = verticalScrollBar()->value();
    // A page narrower than the view stands in its middle.
    const int spare = viewport()->width() - pagePixels(0).width() - 2 * Gap;
    const int left = Gap + qMax(0, spare / 2) - horizontalScrollBar()->value();
    const int pages = pageCount();
    int page = m_pages->isRoll() ? 0 : qMax(0, scrollTop / (pagePixels(0).height() + Gap) - 1);
    for (; page < pages; ++page) {
        const int top = pageTop(page) - scrollTop;
        if (top > viewport()->height())
            break;
        const QSize size = pagePixels(page);
        if (top + size.height() < 0)
            continue;
        painter.fillRect(QRect(QPoint(left + 3, top + 3), size), QColor(0, 0, 0, 60));
        try {
            painter.drawPixmap(QPoint(left, top), pagePicture(page));
        } catch (const DbError &error) {
            // Reported once, after this paint; the view then shows nothing of the report.
            painter.end();
            QTimer::singleShot(0, this, [this, error] { fail(error); });
            return;
        }
    }
}

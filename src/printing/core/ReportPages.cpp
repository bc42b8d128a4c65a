#include "ReportPages.h"

#include "Band.h"
#include "LayoutUnits.h"
#include "ReportBands.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportRows.h"
#include "ReportValues.h"

#include <QElapsedTimer>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// A receipt roll has no length; a page of it is cut where its print ends, at the latest here.
constexpr qreal RollMillimetres = 2000;
constexpr qreal LeastAreaMillimetres = 10;
// More pages than anyone prints are a period or paper chosen by mistake, not a report.
constexpr int MaxPages = 100000;
constexpr int FirstCountMilliseconds = 150;
// Bands kept laid out from counting to painting: about a kilobyte each for a row of fifteen
// cells, so a few tens of megabytes at most, and every page of a year of a restaurant's bills.
constexpr qsizetype KeptBandsBudget = 30000;

QString layoutName(const ReportLayout &layout)
{
    return layout.fileName.isEmpty() ? QStringLiteral("The report layout")
                                     : QStringLiteral("The report layout %1").arg(layout.fileName);
}

QString paperName(const QPageLayout &page)
{
    const QSizeF size = page.fullRect(QPageLayout::Millimeter).size();
    return QStringLiteral("%1 × %2 mm").arg(qRound(size.width())).arg(qRound(size.height()));
}

} // namespace

ReportPages::ReportPages(Source source)
    : m_source(std::move(source))
{
    const ReportLayout &layout = *m_source.layout;
    const bool roll = m_source.paper.isRoll();
    m_page = QPageLayout(PaperCodes::pageSize(m_source.paper, RollMillimetres),
                         roll ? QPageLayout::Portrait : m_source.orientation,
                         QMarginsF(),
                         QPageLayout::Millimeter);
    const QSizeF paper = m_page.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF margins = layout.margins;
    const QSizeF area(paper.width() - margins.left() - margins.right(),
                      paper.height() - margins.top() - margins.bottom());
    if (area.width() < LeastAreaMillimetres || area.height() < LeastAreaMillimetres) {
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("%1: its margins leave no room on the paper (%2)")
                              .arg(layoutName(layout), paperName(m_page)));
    }
    m_page.setMargins(margins);
    m_area = QSizeF(LayoutUnits::fromMillimetres(area.width()),
                    LayoutUnits::fromMillimetres(area.height()));

    m_values = std::make_unique<ReportValues>(layout, m_source.rows.get(), m_source.texts);
    // The page header and footer are measured first, with the first row and room for four
    // digits of page numbers; the body gets what they leave.
    m_bands = std::make_unique<ReportBands>(layout,
                                            *m_values,
                                            m_source.pictures,
                                            m_area.width(),
                                            m_area.height());
    const int rows = m_values->rowCount();
    const ReportExpression::Scope first{rows > 0 ? 0 : -1, 0, qMin(rows, 1)};
    m_values->setPage(8888, QStringLiteral("8888"));
    m_headerHeight = measure(m_bands->pageHeader(), first);
    m_footerHeight = measure(m_bands->pageFooter(), first);
    m_bodyHeight = m_area.height() - m_headerHeight - m_footerHeight;
    if (m_bodyHeight < m_area.height() / 4) {
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("%1: its page header and footer leave no room on the "
                                         "page (%2)")
                              .arg(layoutName(layout), paperName(m_page)));
    }
    // Bands taller than a page go on over pages of the body's height.
    m_bands->readBody(m_bodyHeight);
    m_walk = std::make_unique<BandWalk>(layout, *m_bands, *m_values);
    m_next.step = m_walk->first();
}

ReportPages::~ReportPages() = default;

qreal ReportPages::measure(const Band *band, const ReportExpression::Scope &scope) const
{
    return band ? band->prepare(*m_values, scope)->height() : 0;
}

void ReportPages::countTo(int page)
{
    while (!m_counted && (page < 0 || m_pages.size() <= page))
        countPage();
}

bool ReportPages::countFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_counted && timer.elapsed() < milliseconds)
        countPage();
    return m_counted;
}

void ReportPages::countFirst()
{
    countTo(0);
    countFor(FirstCountMilliseconds);
}

void ReportPages::countPage()
{
    if (m_pages.size() >= MaxPages) {
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("The report would take more than %1 pages of %2: "
                                         "choose a shorter period or larger paper")
                              .arg(MaxPages)
                              .arg(paperName(m_page)));
    }
    Page page;
    page.start = m_next;
    const Start next = fill(m_next, nullptr, page, m_keptBands < KeptBandsBudget);
    m_keptBands += page.placed.size();
    if (next.step == m_next.step && next.offset <= m_next.offset
        && next.step.kind != BandStep::Kind::End) {
        // Every page prints something; a page that cannot is a fault, never an endless report.
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("%1 cannot be laid out on the page")
                              .arg(layoutName(*m_source.layout)));
    }
    m_pages << page;
    m_next = next;
    m_counted = next.step.kind == BandStep::Kind::End;
}

// Places the bands of one page from the start, painting them when a painter is given; returns
// where the next page starts.
ReportPages::Start ReportPages::fill(const Start &start,
                                     QPainter *painter,
                                     Page &page,
                                     bool keep) const
{
    page.kept = keep && !painter;
    const auto place = [&](std::unique_ptr<PreparedBand> &prepared, qreal at, qreal from, qreal to) {
        if (painter)
            prepared->paint(*painter, at, from, to);
        else if (page.kept)
            page.placed.append({std::move(prepared), at, from, to});
    };
    const qreal pageHeight = m_bodyHeight;
    qreal top = 0;
    bool placed = false;
    Start next = start;
    page.endRow = start.firstRow;
    // A page going on inside a table starts with the table's header row.
    if (start.offset <= 0) {
        if (const Band *header = m_bands->continuedHeader(m_walk->band(start.step))) {
            auto prepared = header->prepare(*m_values, m_walk->scope(start.step));
            if (prepared->height() < pageHeight / 2) {
                top = prepared->height();
                place(prepared, 0, 0, top);
            }
        }
    }
    while (next.step.kind != BandStep::Kind::End) {
        const Band *band = m_walk->band(next.step);
        auto prepared = band ? band->prepare(*m_values, m_walk->scope(next.step)) : nullptr;
        const qreal join = prepared && top > 0 && next.offset <= 0 ? qMin(prepared->overlap(), top)
                                                                   : 0;
        const qreal height = prepared ? prepared->height() - next.offset - join : 0;
        const qreal room = pageHeight - top;
        if (height > room) {
            if (placed && next.offset <= 0)
                break; // the whole band goes on the next page
            // Alone on its page and still too tall: print what fits, the rest on the next.
            qreal cut = prepared->cutBefore(next.offset + room);
            if (cut <= next.offset)
                cut = next.offset + room;
            place(prepared, top, next.offset, cut);
            top += cut - next.offset;
            next.offset = cut;
            break;
        }
        if (placed && next.step.kind == BandStep::Kind::GroupHeader
            && !keepsWithNext(next.step, room - height))
            break;
        if (prepared && height > 0) {
            place(prepared, top - join, next.offset, prepared->height());
            top += height;
            placed = true;
        }
        page.endRow = qMax(page.endRow, m_walk->rowsDone(next.step));
        next.step = m_walk->next(next.step);
        next.offset = 0;
    }
    page.bodyHeight = top;
    next.firstRow = page.endRow;
    return next;
}

// A group header does not stay alone at the foot of a page: it goes on with its first row
// (and the headers of the groups within it), unless even a page of its own could not hold them.
bool ReportPages::keepsWithNext(const BandStep &step, qreal room) const
{
    qreal needed = 0;
    BandStep following = m_walk->next(step);
    while (following.kind != BandStep::Kind::End) {
        needed += measure(m_walk->band(following), m_walk->scope(following));
        if (following.kind != BandStep::Kind::GroupHeader)
            break;
        following = m_walk->next(following);
    }
    return needed <= room
           || needed + measure(m_walk->band(step), m_walk->scope(step)) > m_bodyHeight;
}

QPageLayout ReportPages::pageLayout(int page) const
{
    if (!m_source.paper.isRoll() || page < 0 || page >= m_pages.size())
        return m_page;
    QPageLayout roll = m_page;
    const QMarginsF margins = m_page.margins(QPageLayout::Millimeter);
    const qreal length = LayoutUnits::toMillimetres(m_headerHeight + m_pages[page].bodyHeight
                                                    + m_footerHeight)
                         + margins.top() + margins.bottom() + 1;
    roll.setPageSize(PaperCodes::pageSize(m_source.paper, length));
    return roll;
}

QSizeF ReportPages::areaSize(int page) const
{
    const QRectF area = pageLayout(page).paintRect(QPageLayout::Millimeter);
    return QSizeF(LayoutUnits::fromMillimetres(area.width()),
                  LayoutUnits::fromMillimetres(area.height()));
}

void ReportPages::paintPage(QPainter &painter, int page)
{
    countTo(page);
    if (page < 0 || page >= m_pages.size())
        return;
    const Page &placed = m_pages[page];
    m_values->setPage(page + 1, m_counted ? QString::number(m_pages.size()) : QStringLiteral("?"));
    paintPageBand(painter, m_bands->pageHeader(), placed, false, 0);
    painter.save();
    painter.translate(0, m_headerHeight);
    if (placed.kept) {
        for (const Placed &band : placed.placed)
            band.band->paint(painter, band.top, band.from, band.to);
    } else {
        Page scratch;
        fill(placed.start, &painter, scratch);
    }
    painter.restore();
    const qreal body = m_source.paper.isRoll() ? placed.bodyHeight : m_bodyHeight;
    paintPageBand(painter, m_bands->pageFooter(), placed, true, m_headerHeight + body);
}

// A page's header and footer read the page's rows: totals are the page's, a field shows the
// page's first row in the header and its last in the footer.
void ReportPages::paintPageBand(
    QPainter &painter, const Band *band, const Page &page, bool footer, qreal top)
{
    if (!band)
        return;
    const int rows = m_values->rowCount();
    const int first = qMin(page.start.firstRow, rows);
    const int end = qMax(first, page.endRow);
    int current = footer ? end - 1 : first;
    current = rows == 0 ? -1 : qBound(0, current, rows - 1);
    auto prepared = band->prepare(*m_values, {current, first, end});
    prepared->paint(painter, top, 0, prepared->height());
}

int ReportPages::render(QPagedPaintDevice *device)
{
    countTo(-1);
    device->setPageLayout(pageLayout(0));
    QPainter painter;
    if (!painter.begin(device)) {
        throw ReportError(ReportError::PrintFailed,
                          QStringLiteral("The report cannot be printed: the printer or file "
                                         "did not accept it"));
    }
    for (int page = 0; page < m_pages.size(); ++page) {
        if (page > 0) {
            if (m_source.paper.isRoll())
                device->setPageLayout(pageLayout(page));
            device->newPage();
        }
        painter.save();
        painter.scale(device->logicalDpiX() / qreal(LayoutUnits::DotsPerInch),
                      device->logicalDpiY() / qreal(LayoutUnits::DotsPerInch));
        paintPage(painter, page);
        painter.restore();
    }
    painter.end();
    return int(m_pages.size());
}

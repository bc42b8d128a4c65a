#pragma once

#include "BandWalk.h"
#include "PaperCodes.h"
#include "ReportPicture.h"

#include <QHash>
#include <QList>
#include <QPageLayout>

#include <memory>

class Band;
class PreparedBand;
class QPagedPaintDevice;
class QPainter;
class ReportBands;
class ReportRows;
class ReportValues;
struct ReportLayout;

// A report laid out on pages, band after band, a page at a time. Counting the pages lays every
// band out once and keeps, for each page, the bands as laid out and where they go: painting a
// page then only draws them, so "Page n of N" costs no second layout. What is kept is bounded:
// past a budget (a year of bills stays well within it) a page keeps only where it starts and
// is laid out again when painted, so memory stays flat whatever the number of rows. Pages are
// counted on demand: a viewer shows the first page before the last is known.
//
// Painting works in layout units (LayoutUnits), with the origin at the top left corner of the
// page's printable area. Every failure (a layout that does not fit the paper, a field the data
// lacks) throws ReportError.
class ReportPages
{
public:
    struct Source
    {
        std::shared_ptr<const ReportLayout> layout;
        std::shared_ptr<const ReportRows> rows;
        QHash<QString, QString> texts; // keys in lower case
        ReportPictures pictures;
        PaperCodes::Paper paper;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
    };

    explicit ReportPages(Source source);
    ~ReportPages();

    // Counts pages until the page (counted from 0) is known, or all of them (-1).
    void countTo(int page = -1);
    // Counts pages for about that long; true once every page is counted.
    bool countFor(int milliseconds);
    // What a viewer counts before it shows the first page: that page, and as many more as a
    // moment allows, so that a report of a few hundred pages opens with its page count known.
    void countFirst();
    bool isCounted() const { return m_counted; }
    // The pages known so far; all of them once counted.
    int pageCount() const { return int(m_pages.size()); }

    bool isRoll() const { return m_source.paper.isRoll(); }
    // The page's paper and margins: the layout's, a receipt roll as long as its page.
    QPageLayout pageLayout(int page) const;
    // The size of the printable area in layout units.
    QSizeF areaSize(int page) const;

    void paintPage(QPainter &painter, int page);

    // Lays out every page on the device and paints it; returns the number of pages.
    int render(QPagedPaintDevice *device);

private:
    struct Start
    {
        BandStep step;
        qreal offset = 0; // how much of a band cut at the last page break is printed already
        int firstRow = 0;
    };
    // A band laid out for a page, and the part of it drawn there.
    struct Placed
    {
        std::shared_ptr<const PreparedBand> band;
        qreal top = 0;
        qreal from = 0;
        qreal to = 0;
    };
    struct Page
    {
        Start start;
        int endRow = 0;
        qreal bodyHeight = 0; // of what is printed: a roll's page is cut to it
        bool kept = false;    // placed holds the page's body, ready to draw
        QList<Placed> placed;
    };

    // Lays out one page from the start: painting its bands when a painter is given, else
    // keeping them in the page when keep is set. Returns where the next page starts.
    Start fill(const Start &start, QPainter *painter, Page &page, bool keep = false) const;
    bool keepsWithNext(const BandStep &step, qreal room) const;
    qreal measure(const Band *band, const ReportExpression::Scope &scope) const;
    void paintPageBand(QPainter &painter, const Band *band, const Page &page, bool footer, qreal top);
    void countPage();

    Source m_source;
    QPageLayout m_page;
    QSizeF m_area;
    std::unique_ptr<ReportValues> m_values;
    std::unique_ptr<ReportBands> m_bands;
    std::unique_ptr<BandWalk> m_walk;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    qreal m_bodyHeight = 0;
    QList<Page> m_pages;
    qsizetype m_keptBands = 0;
    Start m_next;
    bool m_counted = false;
};

#pragma once

#include "Band.h"
#include "TableContext.h"

#include <QHash>
#include <QList>

#include <memory>

// Every band of a layout read for one report (Band::read): what BandWalk walks through and
// ReportPages places on pages.
class ReportBands
{
public:
    // Reads the page header and footer; the body's bands follow once the body's height is known.
    ReportBands(const ReportLayout &layout,
                const ReportValues &values,
                const ReportPictures &pictures,
                qreal width,
                qreal pageHeight);
    ~ReportBands();

    // Reads the body's bands; one taller than bodyHeight goes on over pages.
    void readBody(qreal bodyHeight);

    const Band *pageHeader() const { return m_pageHeader.get(); }
    const Band *pageFooter() const { return m_pageFooter.get(); }
    const Band *reportHeader() const { return m_reportHeader.get(); }
    const Band *detail() const { return m_detail.get(); }
    const Band *reportFooter() const { return m_reportFooter.get(); }
    const Band *groupHeader(int level) const { return m_groupHeaders[level].get(); }
    const Band *groupFooter(int level) const { return m_groupFooters[level].get(); }
    int groupCount() const { return int(m_groupHeaders.size()); }

    // The header row of the table a band goes on in, which a page starting with that band
    // repeats; nullptr when there is none.
    const Band *continuedHeader(const Band *band) const { return m_continued.value(band); }

private:
    std::unique_ptr<Band> body(const ReportBand &band, const BandSetting &setting);

    const ReportLayout &m_layout;
    const ReportValues &m_values;
    const ReportPictures &m_pictures;
    qreal m_width;

    std::unique_ptr<Band> m_pageHeader;
    std::unique_ptr<Band> m_pageFooter;
    std::unique_ptr<Band> m_reportHeader;
    std::unique_ptr<Band> m_detail;
    std::unique_ptr<Band> m_reportFooter;
    std::vector<std::unique_ptr<Band>> m_groupHeaders;
    std::vector<std::unique_ptr<Band>> m_groupFooters;
    std::vector<std::unique_ptr<Band>> m_headerRows;
    QHash<const Band *, const Band *> m_continued;
    QHash<const ReportBand *, TableContext> m_contexts;
};

#include "ReportBands.h"

#include "HtmlBand.h"
#include "ReportLayout.h"
#include "TableContext.h"

ReportBands::ReportBands(const ReportLayout &layout,
                         const ReportValues &values,
                         const ReportPictures &pictures,
                         qreal width,
                         qreal pageHeight)
    : m_layout(layout)
    , m_values(values)
    , m_pictures(pictures)
    , m_width(width)
{
    const BandSetting page{layout, values, pictures, width, pageHeight, true};
    m_pageHeader = Band::read(layout.pageHeader, page, TableContext());
    m_pageFooter = Band::read(layout.pageFooter, page, TableContext());
}

void ReportBands::readBody(qreal bodyHeight)
{
    const ReportLayout &layout = m_layout;
    m_contexts = TableContext::of(layout);
    const BandSetting setting{layout, m_values, m_pictures, m_width, bodyHeight, false};
    m_reportHeader = body(layout.reportHeader, setting);
    for (const ReportLayout::Group &group : layout.groups)
        m_groupHeaders.push_back(body(group.header, setting));
    m_detail = body(layout.detail, setting);
    for (const ReportLayout::Group &group : layout.groups)
        m_groupFooters.push_back(body(group.footer, setting));
    m_reportFooter = body(layout.reportFooter, setting);
}

ReportBands::~ReportBands() = default;

std::unique_ptr<Band> ReportBands::body(const ReportBand &band, const BandSetting &setting)
{
    const TableContext context = m_contexts.value(&band);
    std::unique_ptr<Band> read = Band::read(band, setting, context);
    if (read && !context.header.isEmpty()) {
        ReportBand header;
        header.name = band.name;
        header.html = context.header;
        m_headerRows.push_back(std::make_unique<HtmlBand>(header, setting, TableContext()));
        m_continued.insert(read.get(), m_headerRows.back().get());
    }
    return read;
}

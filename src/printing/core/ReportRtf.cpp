#include "ReportRtf.h"

#include "Band.h"
#include "LayoutUnits.h"
#include "ReportBands.h"
#include "ReportLayout.h"
#include "ReportValues.h"
#include "RtfWriter.h"

#include <limits>

namespace ReportRtf {
namespace {

void pageBand(RtfWriter &writer,
              const Band *band,
              const ReportValues &values,
              const ReportExpression::Scope &scope,
              bool footer)
{
    if (!band)
        return;
    footer ? writer.beginFooter() : writer.beginHeader();
    band->prepare(values, scope)->writeRtf(writer);
    writer.endHeaderOrFooter();
}

} // namespace

void write(QIODevice &out, const ReportPages::Source &source, const QPageLayout &page)
{
    const ReportLayout &layout = *source.layout;
    ReportValues values(layout, source.rows.get(), source.texts);
    values.setPage(QString(QChar(RtfWriter::PageNumberMark)),
                   QString(QChar(RtfWriter::PageCountMark)));
    const qreal width = LayoutUnits::fromMillimetres(
        page.paintRect(QPageLayout::Millimeter).width());
    // A word processor pages the text: no band is cut here.
    ReportBands bands(layout, values, source.pictures, width, std::numeric_limits<qreal>::max());
    bands.readBody(std::numeric_limits<qreal>::max());
    const BandWalk walk(layout, bands, values);
    const int rows = values.rowCount();

    RtfWriter writer(out, page, layout.fontFamily, layout.fontSize);
    writer.begin();
    pageBand(writer, bands.pageHeader(), values, {rows > 0 ? 0 : -1, 0, rows}, false);
    pageBand(writer, bands.pageFooter(), values, {rows - 1, 0, rows}, true);
    for (BandStep step = walk.first(); step.kind != BandStep::Kind::End; step = walk.next(step)) {
        if (const Band *band = walk.band(step))
            band->prepare(values, walk.scope(step))->writeRtf(writer);
    }
    writer.end();
}

} // namespace ReportRtf

#pragma once

#include "ReportExpression.h"
#include "ReportPicture.h"

#include <memory>

class QPainter;
class ReportValues;
class RtfWriter;
struct ReportBand;
struct ReportLayout;
struct TableContext;

// One band of a report filled for its rows and measured: ready to be painted. Heights and
// places are in layout units (LayoutUnits), from the band's top.
class PreparedBand
{
public:
    virtual ~PreparedBand() = default;

    qreal height() const { return m_height; }
    // How far the band may be drawn over the band above it on the page: rows of one table
    // drawn as tables of their own share their borders.
    qreal overlap() const { return m_overlap; }
    // The lowest place above limit where the band may be cut, so that a band taller than a page
    // goes on over the next; 0 when there is none.
    virtual qreal cutBefore(qreal limit) const = 0;
    // Paints the part [from, to) of the band with that part's top at top.
    virtual void paint(QPainter &painter, qreal top, qreal from, qreal to) const = 0;
    virtual void writeRtf(RtfWriter &writer) const = 0;

protected:
    qreal m_height = 0;
    qreal m_overlap = 0;
};

// What every band of one report is read with.
struct BandSetting
{
    const ReportLayout &layout;
    const ReportValues &values;
    const ReportPictures &pictures;
    qreal width = 0;      // of the page's printable area
    qreal pageHeight = 0; // what the body of a page holds; a taller band goes on over pages
    bool pageBand = false;
};

// A band of the layout read for one report: its placeholders bound to the report's data, its
// cells placed on the page. Prepared once per row (or group, or page) it prints for.
class Band
{
public:
    virtual ~Band() = default;

    // An HTML band or a band of cells; nullptr for a band the layout leaves empty. The context
    // names the tables an earlier HTML band left open (TableContext).
    static std::unique_ptr<Band> read(const ReportBand &band,
                                      const BandSetting &setting,
                                      const TableContext &context);

    virtual std::unique_ptr<PreparedBand> prepare(const ReportValues &values,
                                                  const ReportExpression::Scope &scope) const = 0;
};

#include "CellBand.h"

#include "LayoutUnits.h"
#include "PreparedCells.h"
#include "ReportLayout.h"
#include "ReportValues.h"

namespace {
constexpr qreal MinimumShare = LayoutUnits::fromMillimetres(5);
} // namespace

CellBand::CellBand(const ReportBand &band, const BandSetting &setting)
    : m_pictures(setting.pictures)
    , m_width(setting.width)
    , m_pageHeight(setting.pageHeight)
{
    const QString where = setting.layout.where(band);
    for (const ReportCellRow &written : band.rows) {
        Row row;
        row.ruleAbove = written.ruleAbove;
        row.ruleBelow = written.ruleBelow;
        const QList<qreal> widths = widthsOf(written);
        qreal left = 0;
        for (int index = 0; index < written.cells.size(); ++index) {
            const ReportCell &cell = written.cells[index];
            Cell placed;
            placed.text = TextTemplate(cell.text,
                                       where,
                                       setting.values,
                                       setting.pageBand,
                                       TextTemplate::Escape::None);
            placed.left = left;
            placed.width = widths[index];
            placed.font = fontFor(cell, setting.layout);
            placed.alignment = cell.alignment;
            placed.picture = cell.picture;
            placed.pictureHeight = LayoutUnits::fromMillimetres(cell.height);
            row.cells << placed;
            left += widths[index];
        }
        m_rows << row;
    }
}

int CellBand::fontFor(const ReportCell &cell, const ReportLayout &layout)
{
    const qreal points = cell.fontSize > 0 ? cell.fontSize : layout.fontSize;
    QFont font = LayoutUnits::font(layout.fontFamily, points, cell.bold, cell.italic);
    font.setUnderline(cell.underline);
    for (int index = 0; index < m_fonts.size(); ++index) {
        if (m_fonts[index].font == font)
            return index;
    }
    m_fonts << CellFont(font, points);
    return int(m_fonts.size() - 1);
}

// Millimetres and per cents as written, shares dividing what is left; a row wider than the page
// is narrowed as a whole to fit it, its texts then wrapping in the narrower cells.
QList<qreal> CellBand::widthsOf(const ReportCellRow &row) const
{
    qreal fixed = 0;
    qreal shares = 0;
    for (const ReportCell &cell : row.cells) {
        if (cell.widthKind == ReportCell::Width::Millimetres)
            fixed += LayoutUnits::fromMillimetres(cell.width);
        else if (cell.widthKind == ReportCell::Width::Percent)
            fixed += m_width * cell.width / 100;
        else
            shares += cell.width;
    }
    const qreal perShare = shares > 0 ? qMax((m_width - fixed) / shares, MinimumShare) : 0;
    QList<qreal> widths;
    qreal total = 0;
    for (const ReportCell &cell : row.cells) {
        qreal width = cell.width * perShare;
        if (cell.widthKind == ReportCell::Width::Millimetres)
            width = LayoutUnits::fromMillimetres(cell.width);
        else if (cell.widthKind == ReportCell::Width::Percent)
            width = m_width * cell.width / 100;
        widths << width;
        total += width;
    }
    if (total > m_width) {
        for (qreal &width : widths)
            width *= m_width / total;
    }
    return widths;
}

qreal CellBand::padding()
{
    return LayoutUnits::fromMillimetres(HorizontalPadding);
}

qreal CellBand::topPadding()
{
    return LayoutUnits::fromMillimetres(VerticalPadding);
}

std::unique_ptr<PreparedBand> CellBand::prepare(const ReportValues &values,
                                                const ReportExpression::Scope &scope) const
{
    return std::make_unique<PreparedCells>(*this, values, scope);
}

/*
 * Lays out a band as rows of cells and draws them. The constructor fixes each cell's left edge and
 * width, its text template and an index into a shared list of distinct fonts. prepare() fills the
 * templates with values into a PreparedCells. That object measures each cell (it fits, is drawn
 * narrower, wraps, or is a picture) and stacks the row heights. It can then paint any vertical
 * slice of the band, choose where to cut it at a page end, or write it as RTF. Texts, squeeze
 * factors and cells are walked in the same row-by-row order, with one running index.
 */
#include "CellBand.h"

#include "LayoutUnits.h"
#include "ReportLayout.h"
#include "ReportValues.h"
#include "RtfWriter.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// The least width one share may get, so shared cells stay visible even when fixed widths take the
// whole row.
constexpr qreal MinimumShare = LayoutUnits::fromMillimetres(5);
constexpr qreal MinimumSqueeze = 0.6; // narrower than this a word is harder to read than broken
const qreal Padding = LayoutUnits::fromMillimetres(CellBand::HorizontalPadding);
const qreal TopPadding = LayoutUnits::fromMillimetres(CellBand::VerticalPadding);

// Top-aligned, breaking inside a word only when a word alone is too wide. lineCount, paintCell and
// paintCutCell all use it, so lines are counted the way they are drawn.
QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

CellBand::Font::Font(const QFont &font, qreal points)
    : font(font)
    , points(points)
    , metrics(font)
    , lineHeight(metrics.lineSpacing())
{
    // -1 marks an advance not yet measured; fits() fills each entry the first time its character
    // appears.
    advances.fill(-1);
}

// Sums cached per-character advances. With a 2% plus 2 margin, a total of 100 fits a width of 104
// (100 × 1.02 + 2 = 104). At a width of 103 the whole text is measured instead.
bool CellBand::Font::fits(const QString &text, qreal width) const
{
    qreal total = 0;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // A character beyond the cache is never stored, and the whole text is measured in its
        // place.
        if (code >= advances.size())
            return metrics.horizontalAdvance(text) <= width;
        if (advances[code] < 0)
            advances[code] = metrics.horizontalAdvance(character);
        total += advances[code];
    }
    // Kerning may widen a pair a little; what is close is laid out to be sure.
    if (total * 1.02 + 2 <= width)
        return true;
    return metrics.horizontalAdvance(text) <= width;
}

int CellBand::Font::lineCount(const QString &text, qreal width) const
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // An empty text lays out no lines but still takes one line's height.
    return qMax(1, lines);
}

CellBand::CellBand(const ReportBand &band, const BandSetting &setting)
    : m_pictures(setting.pictures)
    , m_width(setting.width)
    , m_pageHeight(setting.pageHeight)
{
    // Computed once per band and shared by every cell's template.
    const QString where = setting.layout.where(band);
    for (const ReportCellRow &written : band.rows) {
        Row row;
        row.ruleAbove = written.ruleAbove;
        row.ruleBelow = written.ruleBelow;
        const QList<qreal> widths = widthsOf(written);
        qreal left = 0;
        // widthsOf returns one width per cell, in cell order. Each cell starts where the one
        // before it ended.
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

// Uses the cell's font size, or the layout's when that size is 0 or less. An equal font already in
// the list is reused by index, so paint() switches fonts only when the index changes.
int CellBand::fontFor(const ReportCell &cell, const ReportLayout &layout)
{
    const qreal points = cell.fontSize > 0 ? cell.fontSize : layout.fontSize;
    QFont font = LayoutUnits::font(layout.fontFamily, points, cell.bold, cell.italic);
    font.setUnderline(cell.underline);
    for (int index = 0; index < m_fonts.size(); ++index) {
        if (m_fonts[index].font == font)
            return index;
    }
    m_fonts << Font(font, points);
    return int(m_fonts.size() - 1);
}

// Millimetres and per cents as written, shares dividing what is left; a row wider than the page
// is narrowed as a whole to fit it, its texts then wrapping in the narrower cells.
QList<qreal> CellBand::widthsOf(const ReportCellRow &row) const
{
    // Example with the band 180 mm wide: cells of 30 mm, 10%, 1 share and 2 shares give fixed = 30
    // + 18 = 48 and perShare = 132 / 3 = 44, so the widths are 30, 18, 44 and 88.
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
    // When fixed widths fill the row or more, each share still gets MinimumShare. With no shares
    // the value goes unused.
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
    // For example, a total of 200 on a width of 180 multiplies every width by 0.9, fixed ones
    // included.
    if (total > m_width) {
        for (qreal &width : widths)
            width *= m_width / total;
    }
    return widths;
}

// The cells of one row filled with their values: lines measured, ready to draw.
class PreparedCells : public PreparedBand
{
public:
    PreparedCells(const CellBand &band,
                  const ReportValues &values,
                  const ReportExpression::Scope &scope)
        : m_band(band)
    {
        // m_texts and m_squeeze get one entry per cell in row order, which is the order paint()
        // and writeRtf() count through.
        for (const CellBand::Row &row : band.m_rows) {
            qreal rowHeight = 0;
            for (const CellBand::Cell &cell : row.cells) {
                const QString text = cell.text.fill(values, scope);
                m_texts << text;
                m_squeeze << 1;
                const qreal height = cell.picture ? pictureHeight(cell, text)
                                                  : textHeight(cell, text, m_squeeze.last());
                rowHeight = qMax(rowHeight, height + 2 * TopPadding);
            }
            // A row without cells still takes the padding's height.
            if (row.cells.isEmpty())
                rowHeight = TopPadding * 2;
            // Holds each row's top and, last, the band's height, so row i spans m_rowTops[i] to
            // m_rowTops[i + 1].
            m_rowTops << m_height;
            m_height += rowHeight;
        }
        m_rowTops << m_height;
    }

    qreal cutBefore(qreal limit) const override
    {
        qreal cut = 0;
        for (qreal top : m_rowTops) {
            if (top <= limit)
                cut = top;
        }
        if (cut > 0)
            return cut;
        // One row taller than a page: cut it between lines of its text.
        const qreal line = m_band.m_fonts.isEmpty() ? 0 : m_band.m_fonts.constFirst().lineHeight;
        return line > 0 ? TopPadding + std::floor((limit - TopPadding) / line) * line : 0;
    }

    void paint(QPainter &painter, qreal top, qreal from, qreal to) const override
    {
        // A whole band, the common case, is drawn without saving the painter's state: a report
        // draws tens of thousands of them.
        const bool whole = from <= 0 && to >= m_height;
        if (!whole) {
            painter.save();
            // Clips to the page area the slice takes, from top down by to − from.
            painter.setClipRect(QRectF(0, top, m_band.m_width, to - from), Qt::IntersectClip);
        }
        // Shifts band coordinates so that band position `from` lands at page position `top`.
        painter.translate(0, top - from);
        painter.setPen(Qt::black);
        int text = 0;
        int font = -1;
        for (int index = 0; index < m_band.m_rows.size(); ++index) {
            const CellBand::Row &row = m_band.m_rows[index];
            const qreal rowTop = m_rowTops[index];
            const qreal rowBottom = m_rowTops[index + 1];
            // A skipped row still advances the text index by its cell count, keeping the index
            // aligned with m_texts.
            if (rowBottom < from || rowTop > to) {
                text += int(row.cells.size());
                continue;
            }
            // A row crossing either edge of the slice has its text drawn line by line, keeping
            // only the lines fully inside.
            const bool cut = rowTop < from || rowBottom > to;
            for (const CellBand::Cell &cell : row.cells) {
                if (cell.font != font && !cell.picture) {
                    painter.setFont(m_band.m_fonts[cell.font].font);
                    font = cell.font;
                }
                if (cut)
                    paintCutCell(painter, cell, text, rowTop, from, to);
                else
                    paintCell(painter, cell, text, rowTop, rowBottom - rowTop);
                ++text;
            }
            paintRules(painter, row, rowTop, rowBottom);
        }
        // Undoes the shift for a whole band, which has no saved state to restore.
        painter.translate(0, from - top);
        if (!whole)
            painter.restore();
    }

    // Writes one RTF row per cell row, giving each cell its right edge. A picture cell is looked
    // up by its trimmed, lower-cased text and sized to the cell's inner width and the row's height
    // less padding. Its text is then dropped.
    void writeRtf(RtfWriter &writer) const override
    {
        int text = 0;
        for (int index = 0; index < m_band.m_rows.size(); ++index) {
            const CellBand::Row &row = m_band.m_rows[index];
            QList<RtfWriter::Cell> cells;
            for (const CellBand::Cell &cell : row.cells) {
                const CellBand::Font &font = m_band.m_fonts[cell.font];
                RtfWriter::Cell written{cell.left + cell.width,
                                        cell.alignment,
                                        font.font,
                                        font.points,
                                        m_texts[text++],
                                        QImage(),
                                        QSizeF()};
                if (cell.picture) {
                    written.picture = m_band.m_pictures.value(written.text.trimmed().toLower())
                                          .toImage();
                    written.pictureSize = QSizeF(cell.width - 2 * Padding,
                                                 m_rowTops[index + 1] - m_rowTops[index]
                                                     - 2 * TopPadding);
                    written.text.clear();
                }
                cells << written;
            }
            writer.cellRow(cells, row.ruleAbove, row.ruleBelow);
        }
    }

private:
    // One line when the text fits its cell. A word too wide for it (an amount, a code) is
    // drawn narrower rather than broken, which would make "1234.5 / 6" out of 1234.56; a text
    // that still does not fit wraps onto more lines.
    qreal textHeight(const CellBand::Cell &cell, const QString &text, qreal &squeeze) const
    {
        const CellBand::Font &font = m_band.m_fonts[cell.font];
        const qreal inner = cell.width - 2 * Padding;
        if (text.isEmpty() || font.fits(text, inner))
            return font.lineHeight;
        // Only a text without whitespace is squeezed. Example: an inner width of 60 and an advance
        // of 80 give 0.75, so one line. An advance of 120 gives 0.5, below MinimumSqueeze, so the
        // text wraps with squeeze 0.
        if (!text.contains(QRegularExpression(QStringLiteral("\\s")))) {
            const qreal ratio = inner / font.metrics.horizontalAdvance(text);
            if (ratio >= MinimumSqueeze) {
                squeeze = ratio;
                return font.lineHeight;
            }
        }
        squeeze = 0;
        return font.lineHeight * font.lineCount(text, inner);
    }

    qreal pictureHeight(const CellBand::Cell &cell, const QString &name) const
    {
        // Without a set height, the picture keeps its aspect ratio: an inner width of 40 and a 200
        // × 100 picture give 20.
        const ReportPicture picture = m_band.m_pictures.value(name.trimmed().toLower());
        qreal height = cell.pictureHeight;
        if (height <= 0 && !picture.isNull() && picture.size().width() > 0)
            height = (cell.width - 2 * Padding) * picture.size().height() / picture.size().width();
        // A picture never needs more than a page: it is drawn smaller instead.
        return qMin(height, m_band.m_pageHeight - 2 * TopPadding);
    }

    void paintCell(QPainter &painter,
                   const CellBand::Cell &cell,
                   int index,
                   qreal rowTop,
                   qreal rowHeight) const
    {
        const QString &text = m_texts[index];
        const QRectF box(cell.left + Padding,
                         rowTop + TopPadding,
                         cell.width - 2 * Padding,
                         rowHeight - 2 * TopPadding);
        if (cell.picture) {
            m_band.m_pictures.value(text.trimmed().toLower()).paint(painter, box, cell.alignment);
            return;
        }
        if (text.isEmpty())
            return;
        const qreal squeeze = m_squeeze[index];
        // A squeeze of 0 wraps. Below 1 the text is laid out in a box widened by 1 / squeeze and
        // scaled back, so an inner width of 60 at 0.75 lays out in 80.
        if (squeeze <= 0) {
            painter.drawText(box, text, wrapping(cell.alignment));
        } else if (squeeze < 1) {
            painter.save();
            painter.translate(box.topLeft());
            painter.scale(squeeze, 1);
            painter.drawText(QRectF(0, 0, box.width() / squeeze, box.height()),
                             int(cell.alignment | Qt::AlignTop | Qt::TextDontClip),
                             text);
            painter.restore();
        } else {
            painter.drawText(box, int(cell.alignment | Qt::AlignTop | Qt::TextDontClip), text);
        }
    }

    // A row taller than a page, cut between lines of its text: only the lines of this part are
    // drawn, so that the next page does not find them in the file again under the clip.
    void paintCutCell(QPainter &painter,
                      const CellBand::Cell &cell,
                      int index,
                      qreal rowTop,
                      qreal from,
                      qreal to) const
    {
        const QString &text = m_texts[index];
        if (cell.picture || text.isEmpty())
            return;
        const CellBand::Font &font = m_band.m_fonts[cell.font];
        QTextLayout layout(text, font.font);
        layout.setTextOption(wrapping(cell.alignment));
        layout.beginLayout();
        // Lines are spaced by the font's line height, as textHeight counted them.
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(cell.width - 2 * Padding);
            line.setPosition(QPointF(0, y));
            y += font.lineHeight;
        }
        layout.endLayout();
        const QPointF origin(cell.left + Padding, rowTop + TopPadding);
        for (int number = 0; number < layout.lineCount(); ++number) {
            const QTextLine line = layout.lineAt(number);
            const qreal top = origin.y() + line.y();
            // The 1-unit tolerance keeps a line that ends exactly on the slice edge, which
            // rounding could otherwise drop on both pages.
            if (top >= from - 1 && top + font.lineHeight <= to + 1)
                line.draw(&painter, origin);
        }
    }

    void paintRules(QPainter &painter, const CellBand::Row &row, qreal top, qreal bottom) const
    {
        if (!row.ruleAbove && !row.ruleBelow)
            return;
        // Each rule is offset by half its width, so it lies inside its row rather than over the
        // neighbouring one.
        const qreal width = LayoutUnits::fromMillimetres(CellBand::RuleWidth);
        painter.setPen(QPen(Qt::black, width));
        if (row.ruleAbove)
            painter.drawLine(QPointF(0, top + width / 2), QPointF(m_band.m_width, top + width / 2));
        if (row.ruleBelow)
            painter.drawLine(QPointF(0, bottom - width / 2),
                             QPointF(m_band.m_width, bottom - width / 2));
    }

    const CellBand &m_band;
    QStringList m_texts;
    QList<qreal> m_squeeze; // per cell: 1 as it is, below 1 drawn narrower, 0 wrapped
    QList<qreal> m_rowTops;
};

std::unique_ptr<PreparedBand> CellBand::prepare(const ReportValues &values,
                                                const ReportExpression::Scope &scope) const
{
    // The prepared band keeps a reference to this CellBand, which must outlive it.
    return std::make_unique<PreparedCells>(*this, values, scope);
}

#include "PreparedCells.h"

#include "LayoutUnits.h"
#include "RtfWriter.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
constexpr qreal MinimumSqueeze = 0.6; // narrower than this a word is harder to read than broken
} // namespace

PreparedCells::PreparedCells(const CellBand &band,
                             const ReportValues &values,
                             const ReportExpression::Scope &scope)
    : m_band(band)
{
    for (const CellBand::Row &row : band.rows()) {
        qreal rowHeight = 0;
        for (const CellBand::Cell &cell : row.cells) {
            // A value of several lines (an address) keeps its lines in its cell.
            const QString text = cell.text.fill(values, scope)
                                     .replace(QLatin1String("\r\n"), QString(QChar::LineSeparator))
                                     .replace(u'\n', QChar::LineSeparator);
            m_texts << text;
            m_squeeze << 1;
            const qreal height = cell.picture ? pictureHeight(cell, text)
                                              : textHeight(cell, text, m_squeeze.last());
            rowHeight = qMax(rowHeight, height + 2 * CellBand::topPadding());
        }
        if (row.cells.isEmpty())
            rowHeight = CellBand::topPadding() * 2;
        m_rowTops << m_height;
        m_height += rowHeight;
    }
    m_rowTops << m_height;
}

qreal PreparedCells::cutBefore(qreal limit) const
{
    qreal cut = 0;
    for (qreal top : m_rowTops) {
        if (top <= limit)
            cut = top;
    }
    if (cut > 0)
        return cut;
    // One row taller than a page: cut it between lines of its text.
    const qreal line = m_band.hasFonts() ? m_band.font(0).lineHeight : 0;
    return line > 0
               ? CellBand::topPadding() + std::floor((limit - CellBand::topPadding()) / line) * line
               : 0;
}

void PreparedCells::paint(QPainter &painter, qreal top, qreal from, qreal to) const
{
    // A whole band, the common case, is drawn without saving the painter's state: a report
    // draws tens of thousands of them.
    const bool whole = from <= 0 && to >= m_height;
    if (!whole) {
        painter.save();
        painter.setClipRect(QRectF(0, top, m_band.width(), to - from), Qt::IntersectClip);
    }
    painter.translate(0, top - from);
    painter.setPen(Qt::black);
    int text = 0;
    int font = -1;
    for (int index = 0; index < m_band.rows().size(); ++index) {
        const CellBand::Row &row = m_band.rows()[index];
        const qreal rowTop = m_rowTops[index];
        const qreal rowBottom = m_rowTops[index + 1];
        if (rowBottom < from || rowTop > to) {
            text += int(row.cells.size());
            continue;
        }
        const bool cut = rowTop < from || rowBottom > to;
        for (const CellBand::Cell &cell : row.cells) {
            if (cell.font != font && !cell.picture) {
                painter.setFont(m_band.font(cell.font).font);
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
    painter.translate(0, from - top);
    if (!whole)
        painter.restore();
}

void PreparedCells::writeRtf(RtfWriter &writer) const
{
    int text = 0;
    for (int index = 0; index < m_band.rows().size(); ++index) {
        const CellBand::Row &row = m_band.rows()[index];
        QList<RtfWriter::Cell> cells;
        for (const CellBand::Cell &cell : row.cells) {
            const CellFont &font = m_band.font(cell.font);
            RtfWriter::Cell written{cell.left + cell.width,
                                    cell.alignment,
                                    font.font,
                                    font.points,
                                    m_texts[text++],
                                    QImage(),
                                    QSizeF()};
            if (cell.picture) {
                written.picture = m_band.pictures().value(written.text.trimmed().toLower()).toImage();
                written.pictureSize = QSizeF(cell.width - 2 * CellBand::padding(),
                                             m_rowTops[index + 1] - m_rowTops[index]
                                                 - 2 * CellBand::topPadding());
                written.text.clear();
            }
            cells << written;
        }
        writer.cellRow(cells, row.ruleAbove, row.ruleBelow);
    }
}

// One line when the text fits its cell. A word too wide for it (an amount, a code) is
// drawn narrower rather than broken, which would make "1234.5 / 6" out of 1234.56; a text
// that still does not fit wraps onto more lines.
qreal PreparedCells::textHeight(const CellBand::Cell &cell,
                                const QString &text,
                                qreal &squeeze) const
{
    const CellFont &font = m_band.font(cell.font);
    const qreal inner = cell.width - 2 * CellBand::padding();
    const bool lines = text.contains(QChar::LineSeparator);
    if (text.isEmpty() || (!lines && font.fits(text, inner)))
        return font.lineHeight;
    if (!lines && !text.contains(QRegularExpression(QStringLiteral("\\s")))) {
        const qreal ratio = inner / font.metrics.horizontalAdvance(text);
        if (ratio >= MinimumSqueeze) {
            squeeze = ratio;
            return font.lineHeight;
        }
    }
    squeeze = 0;
    return font.lineHeight * font.lineCount(text, inner);
}

qreal PreparedCells::pictureHeight(const CellBand::Cell &cell, const QString &name) const
{
    const ReportPicture picture = m_band.pictures().value(name.trimmed().toLower());
    qreal height = cell.pictureHeight;
    if (height <= 0 && !picture.isNull() && picture.size().width() > 0)
        height = (cell.width - 2 * CellBand::padding()) * picture.size().height()
                 / picture.size().width();
    // A picture never needs more than a page: it is drawn smaller instead.
    return qMin(height, m_band.pageHeight() - 2 * CellBand::topPadding());
}

void PreparedCells::paintCell(
    QPainter &painter, const CellBand::Cell &cell, int index, qreal rowTop, qreal rowHeight) const
{
    const QString &text = m_texts[index];
    const QRectF box(cell.left + CellBand::padding(),
                     rowTop + CellBand::topPadding(),
                     cell.width - 2 * CellBand::padding(),
                     rowHeight - 2 * CellBand::topPadding());
    if (cell.picture) {
        m_band.pictures().value(text.trimmed().toLower()).paint(painter, box, cell.alignment);
        return;
    }
    if (text.isEmpty())
        return;
    const qreal squeeze = m_squeeze[index];
    if (squeeze <= 0) {
        drawLines(painter, cell, text, rowTop, -1, -1);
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
void PreparedCells::paintCutCell(QPainter &painter,
                                 const CellBand::Cell &cell,
                                 int index,
                                 qreal rowTop,
                                 qreal from,
                                 qreal to) const
{
    const QString &text = m_texts[index];
    if (cell.picture || text.isEmpty())
        return;
    drawLines(painter, cell, text, rowTop, from, to);
}

// A wrapped text is broken into lines exactly as CellFont::lineCount measured it: the painter's
// own wrapping (QPainter::drawText) may break a line that only just fits elsewhere on a PDF or a
// printer, and then clips the lines the row has no room for. Lines outside from..to (a part of
// a row cut at a page) are left out; from < 0 draws them all.
void PreparedCells::drawLines(QPainter &painter,
                              const CellBand::Cell &cell,
                              const QString &text,
                              qreal rowTop,
                              qreal from,
                              qreal to) const
{
    const CellFont &font = m_band.font(cell.font);
    QTextLayout layout(text, font.font);
    layout.setTextOption(CellFont::wrapping(cell.alignment));
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(cell.width - 2 * CellBand::padding());
        line.setPosition(QPointF(0, y));
        y += font.lineHeight;
    }
    layout.endLayout();
    const QPointF origin(cell.left + CellBand::padding(), rowTop + CellBand::topPadding());
    for (int number = 0; number < layout.lineCount(); ++number) {
        const QTextLine line = layout.lineAt(number);
        const qreal top = origin.y() + line.y();
        if (from < 0 || (top >= from - 1 && top + font.lineHeight <= to + 1))
            line.draw(&painter, origin);
    }
}

void PreparedCells::paintRules(QPainter &painter,
                               const CellBand::Row &row,
                               qreal top,
                               qreal bottom) const
{
    if (!row.ruleAbove && !row.ruleBelow)
        return;
    const qreal width = LayoutUnits::fromMillimetres(CellBand::RuleWidth);
    painter.setPen(QPen(Qt::black, width));
    if (row.ruleAbove)
        painter.drawLine(QPointF(0, top + width / 2), QPointF(m_band.width(), top + width / 2));
    if (row.ruleBelow)
        painter.drawLine(QPointF(0, bottom - width / 2),
                         QPointF(m_band.width(), bottom - width / 2));
}

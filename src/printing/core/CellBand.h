#pragma once

#include "Band.h"
#include "CellFont.h"
#include "TextTemplate.h"

#include <QList>

struct ReportCell;
struct ReportCellRow;

// A band of cells: its columns are placed on the page once, and every row it prints is filled
// and drawn cell by cell (PreparedCells), with no text document in between. Nothing printed is cut off: a
// word too wide for its cell (an amount) is drawn narrower, a longer text wraps onto more lines
// (at a blank, or anywhere in a word longer than a line).
class CellBand : public Band
{
public:
    CellBand(const ReportBand &band, const BandSetting &setting);

    std::unique_ptr<PreparedBand> prepare(const ReportValues &values,
                                          const ReportExpression::Scope &scope) const override;

    struct Cell
    {
        TextTemplate text;
        qreal left = 0;
        qreal width = 0;
        int font = 0;
        Qt::Alignment alignment;
        bool picture = false;
        qreal pictureHeight = 0; // layout units; 0 = as the picture's shape gives it
    };

    struct Row
    {
        QList<Cell> cells;
        bool ruleAbove = false;
        bool ruleBelow = false;
    };

    static constexpr qreal HorizontalPadding = 0.8; // millimetres
    static constexpr qreal VerticalPadding = 0.3;
    static constexpr qreal RuleWidth = 0.25;
    static qreal padding(); // in layout units
    static qreal topPadding();

    const QList<Row> &rows() const { return m_rows; }
    const CellFont &font(int index) const { return m_fonts[index]; }
    bool hasFonts() const { return !m_fonts.isEmpty(); }
    const ReportPictures &pictures() const { return m_pictures; }
    qreal width() const { return m_width; }
    qreal pageHeight() const { return m_pageHeight; }

private:
    int fontFor(const ReportCell &cell, const ReportLayout &layout);
    QList<qreal> widthsOf(const ReportCellRow &row) const;

    QList<Row> m_rows;
    QList<CellFont> m_fonts;
    const ReportPictures &m_pictures;
    qreal m_width = 0;
    qreal m_pageHeight = 0;
};

#pragma once

#include "Band.h"
#include "TextTemplate.h"

#include <QFontMetricsF>
#include <QList>

#include <array>

struct ReportCell;
struct ReportCellRow;

// A band of cells: its columns are placed on the page once, and every row it prints is filled
// and drawn cell by cell, with no text document in between. Nothing printed is cut off: a
// word too wide for its cell (an amount) is drawn narrower, a longer text wraps onto more lines
// (at a blank, or anywhere in a word longer than a line).
class CellBand : public Band
{
public:
    CellBand(const ReportBand &band, const BandSetting &setting);

    std::unique_ptr<PreparedBand> prepare(const ReportValues &values,
                                          const ReportExpression::Scope &scope) const override;

    struct Font
    {
        QFont font;
        qreal points = 0;
        QFontMetricsF metrics;
        qreal lineHeight = 0;
        mutable std::array<qreal, 256> advances; // of Latin-1 characters, -1 until measured

        Font(const QFont &font, qreal points);
        // True when the text surely fits the width without laying it out.
        bool fits(const QString &text, qreal width) const;
        int lineCount(const QString &text, qreal width) const;
    };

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

private:
    friend class PreparedCells;

    int fontFor(const ReportCell &cell, const ReportLayout &layout);
    QList<qreal> widthsOf(const ReportCellRow &row) const;

    QList<Row> m_rows;
    QList<Font> m_fonts;
    const ReportPictures &m_pictures;
    qreal m_width = 0;
    qreal m_pageHeight = 0;
};

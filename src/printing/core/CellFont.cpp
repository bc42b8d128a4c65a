#include "CellFont.h"

#include <QTextLayout>

QTextOption CellFont::wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

CellFont::CellFont(const QFont &font, qreal points)
    : font(font)
    , points(points)
    , metrics(font)
    , lineHeight(metrics.lineSpacing())
{
    advances.fill(-1);
}

bool CellFont::fits(const QString &text, qreal width) const
{
    qreal total = 0;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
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

int CellFont::lineCount(const QString &text, qreal width) const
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
    return qMax(1, lines);
}

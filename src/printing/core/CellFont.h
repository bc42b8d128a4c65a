#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextOption>

#include <array>

// A font of a band of cells, in layout units, with what is needed to know without laying a text
// out whether it fits its cell: most cells of a report hold a short text well inside.
struct CellFont
{
    QFont font;
    qreal points = 0;
    QFontMetricsF metrics;
    qreal lineHeight = 0;
    mutable std::array<qreal, 256> advances; // of Latin-1 characters, -1 until measured

    CellFont(const QFont &font, qreal points);

    // True when the text fits the width on one line.
    bool fits(const QString &text, qreal width) const;
    // The lines the text takes, wrapped at blanks or, in a word longer than a line, anywhere.
    int lineCount(const QString &text, qreal width) const;

    static QTextOption wrapping(Qt::Alignment alignment);
};

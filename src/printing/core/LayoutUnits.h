#pragma once

#include <QFont>

class QPaintDevice;

// Every report is laid out in one unit, dots of 1/1200 inch, whatever it is drawn on: a PDF
// file, a printer or the screen at any zoom only scale it. So pages break, lines wrap and
// columns stand in the same places on screen and on paper, and a zoom is a scale, not a new
// layout.
namespace LayoutUnits {

constexpr int DotsPerInch = 1200;

constexpr qreal fromMillimetres(qreal millimetres)
{
    return millimetres * DotsPerInch / 25.4;
}

constexpr qreal toMillimetres(qreal dots)
{
    return dots * 25.4 / DotsPerInch;
}

// A device of 1200 dpi to measure text and lay out HTML on.
QPaintDevice *measuringDevice();

// The font at that size in points, given in dots so that it keeps its size on any device.
// A hair of letter spacing keeps Qt from drawing ligatures ("ff" as one glyph): such a glyph
// loses its letters on the way through the print system, and a searched PDF would miss "Coffee".
QFont font(const QString &family, qreal points, bool bold = false, bool italic = false);

} // namespace LayoutUnits

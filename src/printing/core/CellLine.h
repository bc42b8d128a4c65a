#pragma once

#include "ReportLayout.h"

// One line of a band written as cells ([detail columns] and the like):
//
//   row rule=below                     a new row of cells; rule=above, below or both draws a line
//   25mm | left  | ${bdate:dd/MM/yyyy}  one cell: width | alignment | text [| style]
//   *    | right | ${sum(totamt):#0.00} | bold
//
// Widths are millimetres ("25mm" or "25"), per cent of the page's width ("20%"), or shares of
// what is left ("*", "2*"). Alignment is left, right or center. The style holds words: bold,
// italic, underline, size=11 (points), picture (the text names a picture the caller set) and
// height=40 (millimetres, for a picture). The first cell of a band starts its first row.
// Throws ReportError (LayoutMalformed) with what is wrong; the caller adds the line's number.
namespace CellLine {

void read(const QString &line, QList<ReportCellRow> &rows);

} // namespace CellLine

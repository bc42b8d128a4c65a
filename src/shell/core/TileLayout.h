#pragma once

#include <QList>
#include <QRect>

#include <QSize>

// Where the child windows go when tiled: horizontally means one above the other, each as wide
// as the area; vertically means side by side, each as tall as the area. The last window takes
// what the division leaves over.
//
// Cascaded, each window stands one step right and down from the one before, at the size it
// asks for, but never past the area's right or bottom edge: it is made smaller instead. Once the
// steps have used half of the area's width or height, the next window starts at the top left
// again, so that no window is left a sliver.
namespace TileLayout {
QList<QRect> horizontal(const QRect &area, int count);
QList<QRect> vertical(const QRect &area, int count);
QList<QRect> cascade(const QRect &area, const QList<QSize> &sizes, const QPoint &step);
} // namespace TileLayout

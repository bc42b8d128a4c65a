#pragma once

#include <QList>
#include <QRect>

// Where the child windows go when tiled: horizontally means one above the other, each as wide
// as the area; vertically means side by side, each as tall as the area. The last window takes
// what the division leaves over.
namespace TileLayout {
QList<QRect> horizontal(const QRect &area, int count);
QList<QRect> vertical(const QRect &area, int count);
} // namespace TileLayout

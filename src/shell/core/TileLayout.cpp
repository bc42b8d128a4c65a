#include "TileLayout.h"

namespace TileLayout {
namespace {

// Splits length into count pieces from start; the last piece ends exactly at start + length.
QList<std::pair<int, int>> pieces(int start, int length, int count)
{
    QList<std::pair<int, int>> result;
    const int size = count > 0 ? length / count : 0;
    for (int i = 0; i < count; ++i) {
        const int from = start + i * size;
        const int to = i == count - 1 ? start + length : from + size;
        result.append({from, to - from});
    }
    return result;
}

} // namespace

QList<QRect> horizontal(const QRect &area, int count)
{
    QList<QRect> rects;
    for (const auto &[top, height] : pieces(area.top(), area.height(), count))
        rects.append(QRect(area.left(), top, area.width(), height));
    return rects;
}

QList<QRect> vertical(const QRect &area, int count)
{
    QList<QRect> rects;
    for (const auto &[left, width] : pieces(area.left(), area.width(), count))
        rects.append(QRect(left, area.top(), width, area.height()));
    return rects;
}

QList<QRect> cascade(const QRect &area, const QList<QSize> &sizes, const QPoint &step)
{
    QList<QRect> rects;
    QPoint offset;
    for (const QSize &size : sizes) {
        if (offset.x() > area.width() / 2 || offset.y() > area.height() / 2)
            offset = QPoint();
        const QSize room(area.width() - offset.x(), area.height() - offset.y());
        rects.append(QRect(area.topLeft() + offset, size.boundedTo(room)));
        offset += step;
    }
    return rects;
}

} // namespace TileLayout

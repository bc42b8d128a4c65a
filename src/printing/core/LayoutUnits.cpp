#include "LayoutUnits.h"

#include <QImage>

namespace LayoutUnits {

QPaintDevice *measuringDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(DotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

QFont font(const QString &family, qreal points, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(qMax(1, qRound(points * DotsPerInch / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace LayoutUnits

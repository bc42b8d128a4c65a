#include "ReportPicture.h"

#include <QPainter>

QSizeF ReportPicture::size() const
{
    if (!image.isNull())
        return image.size();
    return drawing.boundingRect().size();
}

void ReportPicture::paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const
{
    const QSizeF own = size();
    if (own.isEmpty() || box.isEmpty())
        return;
    const QSizeF shown = own.scaled(box.size(), Qt::KeepAspectRatio);
    qreal left = box.left();
    if (alignment & Qt::AlignRight)
        left = box.right() - shown.width();
    else if (alignment & Qt::AlignHCenter)
        left = box.left() + (box.width() - shown.width()) / 2;
    const QRectF target(QPointF(left, box.top()), shown);
    if (!image.isNull()) {
        painter.drawImage(target, image);
        return;
    }
    const QRect bounds = drawing.boundingRect();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / bounds.width(), target.height() / bounds.height());
    painter.translate(-bounds.topLeft());
    // A recorded drawing scales itself from the resolution it was recorded at to the device's;
    // here the painter's own scale says how large it is.
    if (const QPaintDevice *device = painter.device()) {
        painter.scale(qreal(drawing.logicalDpiX()) / device->logicalDpiX(),
                      qreal(drawing.logicalDpiY()) / device->logicalDpiY());
    }
    painter.drawPicture(0, 0, drawing);
    painter.restore();
}

QImage ReportPicture::toImage() const
{
    if (!image.isNull() || drawing.isNull() || drawing.boundingRect().isEmpty())
        return image;
    QImage rendered(drawing.boundingRect().size() * 2, QImage::Format_ARGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    paint(painter, QRectF(QPointF(0, 0), rendered.size()), Qt::AlignLeft);
    return rendered;
}

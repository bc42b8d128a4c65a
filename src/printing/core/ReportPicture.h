#pragma once

#include <QHash>
#include <QImage>
#include <QPicture>
#include <QString>

// A picture a screen hands to a report by name (a chart, a logo): a recorded drawing, which
// stays sharp at any size on paper and in a PDF, or an image. A band shows it in a cell with
// the style "picture" or, for an image, in HTML as <img src="name">.
struct ReportPicture
{
    QString name; // as the caller named it
    QPicture drawing;
    QImage image;

    bool isNull() const { return drawing.isNull() && image.isNull(); }
    QSizeF size() const; // the shape it keeps when scaled
    // Draws it scaled into the rectangle, keeping its shape, placed by the alignment.
    void paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const;
    QImage toImage() const;
};

using ReportPictures = QHash<QString, ReportPicture>; // by name in lower case

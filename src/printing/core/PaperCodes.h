#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <optional>

// Paper sizes and orientations by number, as orvan.ini keeps them (Printer/Paper,
// Printer/Orient). The numbers are those the printer settings of Windows programs use, so a
// settings file brought over keeps its meaning; the receipt rolls have numbers of our own.
// Roll paper has no fixed length: a page is as long as what is printed on it.
namespace PaperCodes {

constexpr int Portrait = 1;
constexpr int Landscape = 2;

struct Paper
{
    int code = 0;
    QString name;       // as a layout names it: "A4", "Roll80"
    QSizeF millimetres; // height 0 for a roll
    bool isRoll() const { return millimetres.height() <= 0; }
};

std::optional<Paper> byCode(int code);
std::optional<Paper> byName(const QString &name); // case ignored; a code in digits works too
std::optional<Paper> byPageSize(const QPageSize &size);

QPageSize pageSize(const Paper &paper, qreal rollLengthMillimetres = 0);

std::optional<QPageLayout::Orientation> orientationByCode(int code);
std::optional<QPageLayout::Orientation> orientationByName(const QString &name);
int orientationCode(QPageLayout::Orientation orientation);

} // namespace PaperCodes

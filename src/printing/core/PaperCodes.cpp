#include "PaperCodes.h"

#include <QList>

namespace PaperCodes {
namespace {

const QList<Paper> &papers()
{
    static const QList<Paper> list = {
        {1, QStringLiteral("Letter"), {215.9, 279.4}},
        {3, QStringLiteral("Tabloid"), {279.4, 431.8}},
        {5, QStringLiteral("Legal"), {215.9, 355.6}},
        {7, QStringLiteral("Executive"), {184.15, 266.7}},
        {8, QStringLiteral("A3"), {297, 420}},
        {9, QStringLiteral("A4"), {210, 297}},
        {11, QStringLiteral("A5"), {148, 210}},
        {12, QStringLiteral("B4"), {250, 353}},
        {13, QStringLiteral("B5"), {176, 250}},
        {256, QStringLiteral("Roll80"), {80, 0}},
        {257, QStringLiteral("Roll58"), {58, 0}},
    };
    return list;
}

} // namespace

std::optional<Paper> byCode(int code)
{
    for (const Paper &paper : papers()) {
        if (paper.code == code)
            return paper;
    }
    return std::nullopt;
}

std::optional<Paper> byName(const QString &name)
{
    bool isNumber = false;
    const int code = name.trimmed().toInt(&isNumber);
    if (isNumber)
        return byCode(code);
    for (const Paper &paper : papers()) {
        if (paper.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return paper;
    }
    return std::nullopt;
}

std::optional<Paper> byPageSize(const QPageSize &size)
{
    const QSizeF wanted = size.size(QPageSize::Millimeter);
    for (const Paper &paper : papers()) {
        const QSizeF have = paper.millimetres;
        if (paper.isRoll()) {
            if (qAbs(have.width() - wanted.width()) < 1.0)
                return paper;
        } else if (qAbs(have.width() - wanted.width()) < 1.0
                   && qAbs(have.height() - wanted.height()) < 1.0) {
            return paper;
        }
    }
    return std::nullopt;
}

QPageSize pageSize(const Paper &paper, qreal rollLengthMillimetres)
{
    QSizeF size = paper.millimetres;
    if (paper.isRoll())
        size.setHeight(qMax<qreal>(rollLengthMillimetres, 20));
    return QPageSize(size, QPageSize::Millimeter, paper.name, QPageSize::ExactMatch);
}

std::optional<QPageLayout::Orientation> orientationByCode(int code)
{
    if (code == Portrait)
        return QPageLayout::Portrait;
    if (code == Landscape)
        return QPageLayout::Landscape;
    return std::nullopt;
}

std::optional<QPageLayout::Orientation> orientationByName(const QString &name)
{
    const QString text = name.trimmed();
    if (text.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
        return QPageLayout::Portrait;
    if (text.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
        return QPageLayout::Landscape;
    bool isNumber = false;
    const int code = text.toInt(&isNumber);
    return isNumber ? orientationByCode(code) : std::nullopt;
}

int orientationCode(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? Landscape : Portrait;
}

} // namespace PaperCodes

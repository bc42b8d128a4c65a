#include "TabularLayout.h"

#include "Report.h"

namespace {

// A text goes into one cell of a line: "|" would end it, a line break the line.
QString cellText(QString text)
{
    return text.replace(u'|', u'/').replace(u'\n', u' ').trimmed();
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

QString placeholder(const QString &expression, const QString &format)
{
    return format.isEmpty() ? QStringLiteral("${%1}").arg(expression)
                            : QStringLiteral("${%1:%2}").arg(expression, format);
}

} // namespace

TabularLayout::TabularLayout(QString fileName)
    : m_fileName(std::move(fileName))
{}

void TabularLayout::setPaper(const QString &paper, QPageLayout::Orientation orientation)
{
    m_paper = paper;
    m_orientation = orientation;
}

void TabularLayout::setFont(const QString &family, qreal points)
{
    m_fontFamily = family;
    m_fontSize = points;
}

void TabularLayout::setMargins(qreal millimetres)
{
    m_margins = millimetres;
}

void TabularLayout::setTotalCaption(const QString &caption)
{
    m_totalCaption = caption;
}

void TabularLayout::addPicture(const QString &name, qreal heightMillimetres)
{
    m_pictures.append({name, heightMillimetres});
}

void TabularLayout::addColumn(const Column &column)
{
    m_columns.append(column);
}

void TabularLayout::addGroup(const Group &group)
{
    m_groups.append(group);
}

QString TabularLayout::cell(const Column &column, const QString &text, const QString &style) const
{
    const QString width = column.width > 0 ? QStringLiteral("%1mm").arg(column.width)
                                           : QStringLiteral("*");
    QString line = QStringLiteral("%1 | %2 | %3").arg(width, alignmentName(column.alignment), text);
    if (!style.isEmpty())
        line += QStringLiteral(" | ") + style;
    return line + u'\n';
}

// The totals under their columns, the caption in the first column that has no total.
QString TabularLayout::totalsRow(const QString &caption, const QString &rule) const
{
    QString row = QStringLiteral("row rule=%1\n").arg(rule);
    bool captioned = false;
    for (const Column &column : m_columns) {
        QString text;
        if (column.total) {
            text = placeholder(QStringLiteral("sum(%1)").arg(column.field), column.format);
        } else if (!captioned) {
            text = cellText(caption);
            captioned = true;
        }
        row += cell(column, text, QStringLiteral("bold"));
    }
    return row;
}

QString TabularLayout::text() const
{
    const bool anyTotal = std::any_of(m_columns.begin(), m_columns.end(), [](const Column &column) {
        return column.total;
    });
    QString text = QStringLiteral("; %1: a report of columns.\n\n[page]\n").arg(m_fileName);
    text += QStringLiteral("paper = %1\norientation = %2\nmargins = %3\nfont = %4, %5\n\n")
                .arg(m_paper,
                     m_orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                             : QStringLiteral("portrait"))
                .arg(m_margins)
                .arg(m_fontFamily)
                .arg(m_fontSize);
    text += QStringLiteral("[texts]\nCompanyName =\nHeading =\n\n");

    text += QStringLiteral("[page header columns]\nrow\n* | center | ${CompanyName} | bold "
                           "size=%1\nrow\n* | center | ${Heading} | bold\nrow rule=both\n")
                .arg(m_fontSize + 3);
    for (const Column &column : m_columns)
        text += cell(column, cellText(column.caption), QStringLiteral("bold"));

    if (!m_pictures.isEmpty()) {
        text += QStringLiteral("\n[report header columns]\n");
        for (const auto &[name, height] : m_pictures) {
            text += QStringLiteral("row\n* | center | %1 | picture height=%2\n")
                        .arg(cellText(name))
                        .arg(height);
        }
    }
    for (const Group &group : m_groups) {
        text += QStringLiteral("\n[group header %1 columns]\nrow\n* | left | %2 | bold\n")
                    .arg(group.field, cellText(group.heading));
    }
    text += QStringLiteral("\n[detail columns]\n");
    for (const Column &column : m_columns)
        text += cell(column, placeholder(column.field, column.format));
    for (auto group = m_groups.crbegin(); group != m_groups.crend(); ++group) {
        if (anyTotal && !group->totalCaption.isEmpty()) {
            text += QStringLiteral("\n[group footer %1 columns]\n").arg(group->field);
            text += totalsRow(group->totalCaption, QStringLiteral("above"));
        }
    }
    if (anyTotal) {
        text += QStringLiteral("\n[report footer columns]\n");
        text += totalsRow(m_totalCaption, QStringLiteral("both"));
    }
    text += QStringLiteral("\n[page footer columns]\nrow rule=above\n"
                           "50% | left | ${PrintDate:dd/MM/yyyy} ${PrintTime:HH:mm}\n"
                           "50% | right | Page ${PageNumber} of ${PageCount}\n");
    return text;
}

std::shared_ptr<Report> TabularLayout::report() const
{
    return Report::fromText(text(), m_fileName);
}

#include "ReceiptColumns.h"

#include "CodePageText.h"

namespace {

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString withoutLeadingSpaces(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    return text.mid(first);
}

QStringList wrap(const QString &printable, int width)
{
    QStringList lines;
    QString rest = withoutTrailingSpaces(printable);
    while (rest.size() > width) {
        // A space at index width means the first width characters fit exactly.
        const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), width);
        if (space > 0) {
            lines << withoutTrailingSpaces(rest.left(space));
            rest = withoutLeadingSpaces(rest.mid(space + 1));
        } else {
            lines << rest.left(width);
            rest = withoutLeadingSpaces(rest.mid(width));
        }
    }
    lines << rest;
    return lines;
}

} // namespace

ReceiptColumns::ReceiptColumns(int width)
    : m_width(qMax(1, width))
{}

QStringList ReceiptColumns::wrapped(const QString &text) const
{
    return wrap(CodePageText::printable(text), m_width);
}

QString ReceiptColumns::cut(const QString &text) const
{
    return withoutTrailingSpaces(CodePageText::printable(text).left(m_width));
}

QStringList ReceiptColumns::leftRight(const QString &left, const QString &right) const
{
    const QString shownRight = CodePageText::printable(right).trimmed();
    const int room = m_width - int(shownRight.size()) - 1;
    if (room < 1) {
        QStringList lines = wrapped(left);
        lines << cut(shownRight).rightJustified(m_width);
        return lines;
    }
    QStringList lines = wrap(CodePageText::printable(left), room);
    lines.first() = lines.first().leftJustified(m_width - shownRight.size()) + shownRight;
    return lines;
}

QString ReceiptColumns::leftRightCut(const QString &left, const QString &right) const
{
    const QString shownRight = CodePageText::printable(right).trimmed();
    const int room = m_width - int(shownRight.size()) - 1;
    if (room < 1)
        return cut(shownRight).rightJustified(m_width);
    const QString shownLeft = withoutTrailingSpaces(CodePageText::printable(left).left(room));
    return shownLeft.leftJustified(m_width - shownRight.size()) + shownRight;
}

QString ReceiptColumns::rule(QChar dash) const
{
    // An em dash asked for is printed as the page's "-", not as "?".
    const QString shown = CodePageText::printable(QString(dash));
    return QString(m_width, shown.size() == 1 ? shown.at(0) : QLatin1Char('-'));
}

QStringList ReceiptColumns::centred(const QString &text) const
{
    QStringList lines = wrap(CodePageText::printable(text).trimmed(), m_width);
    for (QString &line : lines) {
        if (!line.isEmpty())
            line.prepend(QString((m_width - line.size()) / 2, QLatin1Char(' ')));
    }
    return lines;
}

#include "CellLine.h"

#include "ReportError.h"

#include <QRegularExpression>

namespace CellLine {
namespace {

constexpr qreal MaxMillimetres = 2000;

[[noreturn]] void fail(const QString &problem)
{
    throw ReportError(ReportError::LayoutMalformed, problem);
}

void rowLine(const QStringList &words, QList<ReportCellRow> &rows)
{
    ReportCellRow row;
    for (const QString &word : words.mid(1)) {
        const QString option = word.toLower();
        if (option == QLatin1String("rule=above"))
            row.ruleAbove = true;
        else if (option == QLatin1String("rule=below"))
            row.ruleBelow = true;
        else if (option == QLatin1String("rule=both"))
            row.ruleAbove = row.ruleBelow = true;
        else
            fail(QStringLiteral("unknown row option \"%1\" (rule=above, below or both)").arg(word));
    }
    rows.append(row);
}

void width(const QString &text, ReportCell &cell)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+(?:\.\d+)?)?\s*(mm|%|\*)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.toLower());
    const QString number = match.captured(1);
    const QString unit = match.captured(2);
    if (!match.hasMatch() || (number.isEmpty() && unit != QLatin1String("*")))
        fail(QStringLiteral("\"%1\" is no width (25mm, 20%, * or 2*)").arg(text));
    cell.width = number.isEmpty() ? 1 : number.toDouble();
    if (unit == QLatin1String("*"))
        cell.widthKind = ReportCell::Width::Share;
    else if (unit == QLatin1String("%"))
        cell.widthKind = ReportCell::Width::Percent;
    else
        cell.widthKind = ReportCell::Width::Millimetres;
    if (cell.width <= 0 || cell.width > MaxMillimetres
        || (cell.widthKind == ReportCell::Width::Percent && cell.width > 100))
        fail(QStringLiteral("\"%1\" is no width a page can hold").arg(text));
}

void alignment(const QString &text, ReportCell &cell)
{
    const QString name = text.toLower();
    if (name == QLatin1String("left"))
        cell.alignment = Qt::AlignLeft;
    else if (name == QLatin1String("right"))
        cell.alignment = Qt::AlignRight;
    else if (name == QLatin1String("center") || name == QLatin1String("centre"))
        cell.alignment = Qt::AlignHCenter;
    else
        fail(QStringLiteral("\"%1\" is no alignment (left, right or center)").arg(text));
}

qreal styleNumber(const QString &word, qreal least, qreal most)
{
    bool ok = false;
    const qreal value = word.mid(word.indexOf(u'=') + 1).toDouble(&ok);
    if (!ok || value < least || value > most)
        fail(QStringLiteral("\"%1\" needs a number from %2 to %3").arg(word).arg(least).arg(most));
    return value;
}

void style(const QString &text, ReportCell &cell)
{
    for (const QString &word :
         text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        const QString option = word.toLower();
        if (option == QLatin1String("bold"))
            cell.bold = true;
        else if (option == QLatin1String("italic"))
            cell.italic = true;
        else if (option == QLatin1String("underline"))
            cell.underline = true;
        else if (option == QLatin1String("picture"))
            cell.picture = true;
        else if (option.startsWith(QLatin1String("size=")))
            cell.fontSize = styleNumber(word, 4, 72);
        else if (option.startsWith(QLatin1String("height=")))
            cell.height = styleNumber(word, 1, MaxMillimetres);
        else
            fail(QStringLiteral("unknown style \"%1\" (bold, italic, underline, size=, picture, "
                                "height=)")
                     .arg(word));
    }
}

} // namespace

void read(const QString &line, QList<ReportCellRow> &rows)
{
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")),
                                         Qt::SkipEmptyParts);
    if (!line.contains(u'|')
        && words.value(0).compare(QLatin1String("row"), Qt::CaseInsensitive) == 0) {
        rowLine(words, rows);
        return;
    }
    const QStringList parts = line.split(u'|');
    if (parts.size() < 3 || parts.size() > 4)
        fail(QStringLiteral("a cell is \"width | alignment | text\" with an optional \"| style\""));
    ReportCell cell;
    width(parts[0].trimmed(), cell);
    alignment(parts[1].trimmed(), cell);
    cell.text = parts[2].trimmed();
    if (parts.size() == 4)
        style(parts[3], cell);
    if (rows.isEmpty())
        rows.append(ReportCellRow());
    rows.last().cells.append(cell);
}

} // namespace CellLine

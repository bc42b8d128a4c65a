#include "TableContext.h"

#include "ReportError.h"
#include "ReportLayout.h"

#include <QList>
#include <QRegularExpression>

namespace {

struct OpenTable
{
    QString tag;
    QString head;
};

const QRegularExpression &tableTags()
{
    static const QRegularExpression
        pattern(QStringLiteral(R"(<table\b[^>]*>|</table\s*>|<thead\b[^>]*>.*?</thead\s*>)"),
                QRegularExpression::CaseInsensitiveOption
                    | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

void follow(const QString &html, QList<OpenTable> &open)
{
    auto tags = tableTags().globalMatch(html);
    while (tags.hasNext()) {
        const QString tag = tags.next().captured(0);
        if (tag.startsWith(QLatin1String("</"))) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (tag.startsWith(QLatin1String("<thead"), Qt::CaseInsensitive)) {
            if (!open.isEmpty())
                open.last().head = tag;
        } else {
            open.append({tag, QString()});
        }
    }
}

} // namespace

QHash<const ReportBand *, TableContext> TableContext::of(const ReportLayout &layout)
{
    QHash<const ReportBand *, TableContext> contexts;
    QList<OpenTable> open;
    for (const ReportBand *band : layout.bodyBands()) {
        if (band->isCells())
            continue;
        TableContext context;
        for (const OpenTable &table : open)
            context.prefix += table.tag;
        if (!open.isEmpty() && !open.last().head.isEmpty())
            context.header = context.prefix + open.last().head;
        contexts.insert(band, context);
        follow(band->html, open);
    }
    return contexts;
}

void TableContext::checkNesting(const QString &html, const QString &where)
{
    static const QRegularExpression tags(QStringLiteral(R"(<table\b|</table\s*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    auto found = tags.globalMatch(html);
    while (found.hasNext()) {
        depth += found.next().captured(0).startsWith(QLatin1String("</")) ? -1 : 1;
        if (depth > MaxNesting) {
            throw ReportError(ReportError::LayoutMalformed,
                              QStringLiteral("%1: tables are nested deeper than %2 levels")
                                  .arg(where)
                                  .arg(MaxNesting));
        }
    }
}

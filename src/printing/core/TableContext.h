#pragma once

#include <QHash>
#include <QString>

struct ReportBand;
struct ReportLayout;

// An HTML band may open a table that a later band closes: a table opened in the report header,
// filled by the detail rows and closed in the report footer, as layouts have always been
// written. Every band is laid out on its own, so a band inside such a table is laid out behind
// the opening tags of the tables still open (its prefix), in the columns of the table's header
// row; a page that goes on inside the table starts with that header row again.
struct TableContext
{
    QString prefix; // the opening tags of the tables open before the band
    QString header; // prefix and the innermost open table's <thead>, when it has one

    // What each body band of the layout stands in.
    static QHash<const ReportBand *, TableContext> of(const ReportLayout &layout);

    // Tables nested deeper than this in a band are refused: the layout would need a stack of its
    // own to be drawn.
    static constexpr int MaxNesting = 16;
    // Throws ReportError when the HTML nests tables deeper than MaxNesting.
    static void checkNesting(const QString &html, const QString &where);
};

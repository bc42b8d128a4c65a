#pragma once

#include "PaperCodes.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>

// One cell of a band of cells: a text with ${...} placeholders in a column of the page.
struct ReportCell
{
    enum class Width { Millimetres, Percent, Share };

    QString text;
    Width widthKind = Width::Share;
    qreal width = 1; // millimetres, per cent of the page's width, or shares of what is left
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool picture = false; // the text names a picture the caller set (Report::setPicture)
    qreal fontSize = 0;   // points; 0 = the layout's font
    qreal height = 0;     // millimetres, for a picture; 0 = as the picture's shape gives it
};

struct ReportCellRow
{
    QList<ReportCell> cells;
    bool ruleAbove = false;
    bool ruleBelow = false;
};

// A part of the report printed as a whole: the page header, a group header, a detail row...
// Either an HTML fragment or rows of cells.
struct ReportBand
{
    QString name; // as the layout names the section, for messages: "detail", "page header"
    QString html;
    QList<ReportCellRow> rows;
    int line = 0; // where the section starts in the file

    bool isCells() const { return !rows.isEmpty(); }
    bool isEmpty() const;
};

// A layout file (*.rpt) read into its parts. The file is text a person edits: [page] and
// [texts] hold "key = value" lines; a band is written either as an HTML fragment with ${...}
// placeholders ([detail]) or as one line per cell ([detail columns]); see docs/engine.md.
struct ReportLayout
{
    struct Group
    {
        QString field;
        ReportBand header;
        ReportBand footer;
    };

    QString fileName; // for messages; empty for a layout given as text
    PaperCodes::Paper paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // millimetres
    QString printer;   // the layout's own printer; empty = the system's default printer
    QString fontFamily = QStringLiteral("DejaVu Sans");
    qreal fontSize = 9;

    QStringList textNames; // named texts the caller may set, with their default values
    QStringList textDefaults;

    ReportBand pageHeader;
    ReportBand reportHeader;
    QList<Group> groups; // outermost first
    ReportBand detail;
    ReportBand reportFooter;
    ReportBand pageFooter;

    // A layout is a page of text; a file far larger than any layout is not one. A band (HTML, or
    // its cells' lines) is refused past MaxBandLength characters or MaxBandPlaceholders
    // placeholders, as an expression is past ReportExpression::MaxLength.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    static constexpr qsizetype MaxBandLength = 64 * 1024;
    static constexpr qsizetype MaxBandPlaceholders = 1000;

    // The text of a layout file, read only from a regular file of at most MaxFileBytes; throws
    // ReportError (LayoutUnreadable) naming the file otherwise.
    static QString readText(const QString &path);

    // Both throw ReportError: unreadable file, or a malformed line (with its number).
    static ReportLayout load(const QString &path);
    static ReportLayout parse(const QString &text, const QString &fileName = QString());

    int textIndex(const QString &name) const; // -1 when the layout declares no such text

    // The bands of the body in print order: report header, group headers (outermost first),
    // detail, group footers (innermost first), report footer.
    QList<const ReportBand *> bodyBands() const;
    // Every band, the page's own first.
    QList<const ReportBand *> allBands() const;

    // "The report layout Sales.rpt, [detail]": where a message about a band points.
    QString where(const ReportBand &band) const;
};

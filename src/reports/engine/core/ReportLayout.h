#pragma once

#include "PaperCodes.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>

// A layout file (*.rpt) read into its parts. The file is text a person edits: [page] and
// [texts] hold "key = value" lines; every other section holds an HTML fragment with ${...}
// placeholders (see the README). Sections are joined in print order, so a table opened in a
// group header may be closed in its group footer.
struct ReportLayout
{
    struct Group
    {
        QString field;
        QString header;
        QString footer;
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

    QString pageHeader;
    QString reportHeader;
    QList<Group> groups; // outermost first
    QString detail;
    QString reportFooter;
    QString pageFooter;

    // Both throw ReportError: unreadable file, or a malformed line (with its number).
    static ReportLayout load(const QString &path);
    static ReportLayout parse(const QString &text, const QString &fileName = QString());

    int textIndex(const QString &name) const; // -1 when the layout declares no such text
};

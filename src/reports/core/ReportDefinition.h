#pragma once

#include "PreviewRules.h"
#include "ReportColumn.h"
#include "ReportInputs.h"
#include "ReportQuery.h"
#include "ReportRequest.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One report as data: everything its request screen, its preview, its layout and the command
// line need. One request screen class shows any definition; adding a report is adding one of
// these to the catalogue.
struct ReportDefinition
{
    using QueryBuilder
        = std::function<ReportQuery(const ReportRequest &request, const ReportInputs &inputs)>;
    using HeadingBuilder = std::function<QString(const ReportRequest &request)>;

    QString name;      // the command line's word: "daily-sale"
    QString formName;  // frmDailyRep
    QString caption;   // the screen's caption: "Daily Sale Report"
    QString titleLine; // the large line at the screen's top
    ReportInputs inputs;
    RowSetKind rows = RowSetKind::Detail;
    QueryBuilder query;

    ReportQuery buildQuery(const ReportRequest &request) const { return query(request, inputs); }

    QList<ReportColumn> columns; // the preview grid's, in field order
    QString previewCaption;      // decides the totals and the drill-down
    HeadingBuilder previewHeading;
    std::optional<PreviewTotals> totals; // only where the caption's own lists do not fit

    HeadingBuilder engineHeading; // the layout's "Heading" text
    QString windowCaption;        // the report window's caption
    QString layoutFile;           // beside the program: "crDailyRep.rpt"

    bool drillDownTarget = false; // a summary preview opens it for one code or day
    bool chart = false;           // the layout draws a graph of the rows ("Chart" picture)

    PreviewTotals previewTotals() const
    {
        return totals ? *totals : PreviewRules::totalsFor(rows, previewCaption);
    }
    DrillDown drillDown() const { return PreviewRules::drillDownFor(rows, previewCaption); }
};

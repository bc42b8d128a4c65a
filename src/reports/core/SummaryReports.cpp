/*
 * Builds the definitions of the six summary and chart reports. summary() fills the fields they
 * share; each constructor then adds its SummaryQueries function, its columns and its headings,
 * window caption and layout file. The columns must follow the order of the columns the query
 * selects. A chart is built from a summary() result that carries the summary's preview caption,
 * and chart() then replaces its columns and engine heading. chart() sets neither the time window
 * nor the preview heading, so dateChart and dayChart set both after calling it. definitions()
 * builds all six anew on each call.
 */
#include "SummaryReports.h"

#include "ReportHeadings.h"
#include "SummaryQueries.h"

namespace {

using Format = ReportColumn::Format;

// An amount column 75 wide in Format::Plain. Every caller here takes the default "Qty" heading.
ReportColumn quantity(const QString &heading = QStringLiteral("Qty"))
{
    return ReportColumn::amount(heading, 75, Format::Plain);
}

// The title line is always the caption. The preview caption is passed on its own because the
// charts give their summary's caption ("Date wise Summary") while their own caption is "Date wise
// Chart".
ReportDefinition summary(const QString &name,
                         const QString &formName,
                         const QString &caption,
                         const QString &previewCaption)
{
    ReportDefinition report;
    report.name = name;
    report.formName = formName;
    report.caption = caption;
    report.titleLine = caption;
    report.rows = RowSetKind::Summary;
    report.previewCaption = previewCaption;
    return report;
}

// The period alone: the table and item summaries.
void periodHeadings(ReportDefinition &report, const QString &preview, const QString &engine)
{
    // Both headings use the " to " separator but take different leading texts, for example "Table
    // wise Summary Report from " for the preview and "Table wise Sale Summary from " for the
    // engine.
    report.previewHeading = ReportHeadings::period(preview, QStringLiteral(" to "));
    report.engineHeading = ReportHeadings::period(engine, QStringLiteral(" to "));
}

// The period and the time window: the date and weekday reports.
void timedHeadings(ReportDefinition &report, const QString &preview, const QString &engine)
{
    // With the time window asked for, SummaryQueries adds a bill.btime range to the period
    // whenever the request has a window for these inputs.
    report.inputs.timeWindow = true;
    report.previewHeading = ReportHeadings::periodAndTimes(preview);
    report.engineHeading = ReportHeadings::periodAndTimes(engine);
}

ReportDefinition tableSummary()
{
    ReportDefinition report = summary(QStringLiteral("table-summary"),
                                      QStringLiteral("frmTableSumm"),
                                      QStringLiteral("Table wise Summary"),
                                      QStringLiteral("Table wise Summary"));
    // The query selects tcode, tno, totqty, totamt, which fill these four columns in order. The
    // code column is kept but hidden.
    report.query = SummaryQueries::tableSummary;
    report.columns = {ReportColumn::left(QStringLiteral("Table Code"), 20).hidden(),
                      ReportColumn::left(QStringLiteral("Table No."), 200),
                      quantity(),
                      ReportColumn::amount(QStringLiteral("Amount"))};
    periodHeadings(report,
                   QStringLiteral("Table wise Summary Report from "),
                   QStringLiteral("Table wise Sale Summary from "));
    report.windowCaption = QStringLiteral("Table wise Sale Summary");
    report.layoutFile = QStringLiteral("crTableSum.rpt");
    return report;
}

ReportDefinition itemSummary()
{
    ReportDefinition report = summary(QStringLiteral("item-summary"),
                                      QStringLiteral("frmItemSumm"),
                                      QStringLiteral("Item wise Summary"),
                                      QStringLiteral("Item wise Summary"));
    // SummaryQueries::itemSummary adds "itmmast.igroup = ?" only when filterCode is not 0, so 0
    // lists the items of every group.
    report.inputs.filter = FilterList::groups();
    report.query = SummaryQueries::itemSummary;
    // These five columns take icode, gname, iname, totqty, totamt in that order, with code and
    // group hidden.
    report.columns = {ReportColumn::left(QStringLiteral("Item Code"), 20).hidden(),
                      ReportColumn::left(QStringLiteral("Group Name"), 20).hidden(),
                      ReportColumn::left(QStringLiteral("Item Name"), 200),
                      quantity(),
                      ReportColumn::amount(QStringLiteral("Amount"))};
    periodHeadings(report,
                   QStringLiteral("Item wise Summary Report from "),
                   QStringLiteral("Item wise Sale Summary from "));
    report.windowCaption = QStringLiteral("Item wise Sale Summary");
    report.layoutFile = QStringLiteral("crItemSum.rpt");
    return report;
}

ReportDefinition dateSummary()
{
    ReportDefinition report = summary(QStringLiteral("date-summary"),
                                      QStringLiteral("frmDateSumm"),
                                      QStringLiteral("Date wise Summary"),
                                      QStringLiteral("Date wise Summary"));
    report.query = SummaryQueries::dateSummary;
    // The date is followed by eight amounts in the query's order: totamt, ntaxamt, taxamount,
    // tottax, totdisc, roundoff, netamt (cash), totcredit.
    report.columns = {ReportColumn::left(QStringLiteral("Date"), 150, Format::Date)};
    for (const char *heading :
         {"Bill Amount", "N. Tax.", "Taxable", "Sales Tax", "Disc.", "Round Off", "Cash", "Credit"})
        report.columns << ReportColumn::amount(QLatin1String(heading));
    timedHeadings(report,
                  QStringLiteral("Date wise Summary Report from "),
                  QStringLiteral("Date wise Sale Summary from "));
    report.windowCaption = QStringLiteral("Date wise Sale Summary");
    report.layoutFile = QStringLiteral("crDateSum.rpt");
    return report;
}

ReportDefinition daySummary()
{
    ReportDefinition report = summary(QStringLiteral("day-summary"),
                                      QStringLiteral("frmDaySumm"),
                                      QStringLiteral("Day wise Summary"),
                                      QStringLiteral("Day wise Summary"));
    report.query = SummaryQueries::daySummary;
    // The day name and quantity are followed by six amounts in the query's order: totamt, tottax,
    // totdisc, totaddamt, roundoff, netamt.
    report.columns = {ReportColumn::left(QStringLiteral("Day"), 150), quantity()};
    for (const char *heading : {"Amount", "Sales Tax", "Disc.", "Add.", "Round Off", "Total"})
        report.columns << ReportColumn::amount(QLatin1String(heading));
    timedHeadings(report,
                  QStringLiteral("Day wise Summary Report from "),
                  QStringLiteral("Day wise Sale Summary from "));
    report.windowCaption = QStringLiteral("Date wise Sale Summary");
    report.layoutFile = QStringLiteral("crDaySum.rpt");
    return report;
}

// A chart's preview is its summary's: the same caption, so the same totals and drill-down.
ReportDefinition chart(ReportDefinition report, const QString &firstHeading)
{
    // The report is taken by value, so the summary() result passed in is changed and handed back.
    // The five columns match ChartSums after the first column: totqty, totamt, tottax, netamt.
    report.inputs.chartType = true;
    report.chart = true;
    report.columns = {ReportColumn::left(firstHeading,
                                         150,
                                         firstHeading == QLatin1String("Date") ? Format::Date
                                                                               : Format::Plain),
                      quantity(),
                      ReportColumn::amount(QStringLiteral("Amount")),
                      ReportColumn::amount(QStringLiteral("Sales Tax")),
                      ReportColumn::amount(QStringLiteral("Total"))};
    // The graph carries the company name as its title and the time window as its subtitle.
    report.engineHeading = [](const ReportRequest &request) {
        // Only the time texts of the request go into this heading; the dates of the period do not.
        return QStringLiteral("from ") + request.timeFromText + QStringLiteral(" to ")
               + request.timeToText;
    };
    report.windowCaption = QStringLiteral("Date wise Sale Summary");
    return report;
}

ReportDefinition dateChart()
{
    ReportDefinition report = chart(summary(QStringLiteral("date-chart"),
                                            QStringLiteral("frmDateChart"),
                                            QStringLiteral("Date wise Chart"),
                                            QStringLiteral("Date wise Summary")),
                                    QStringLiteral("Date"));
    // chart() leaves the time window and preview heading alone, so they are set here, after it, as
    // timedHeadings would set them.
    report.inputs.timeWindow = true;
    report.previewHeading = ReportHeadings::periodAndTimes(
        QStringLiteral("Date wise Summary Report from "));
    report.query = SummaryQueries::dateChart;
    report.layoutFile = QStringLiteral("crDateChart.rpt");
    return report;
}

ReportDefinition dayChart()
{
    ReportDefinition report = chart(summary(QStringLiteral("day-chart"),
                                            QStringLiteral("frmDayChart"),
                                            QStringLiteral("Day wise Chart"),
                                            QStringLiteral("Day wise Summary")),
                                    QStringLiteral("Day"));
    // The same as for the date chart: the time window and preview heading are set after chart().
    report.inputs.timeWindow = true;
    report.previewHeading = ReportHeadings::periodAndTimes(
        QStringLiteral("Day wise Summary Report from "));
    report.query = SummaryQueries::dayChart;
    report.layoutFile = QStringLiteral("crDayChart.rpt");
    return report;
}

} // namespace

namespace SummaryReports {

QList<ReportDefinition> definitions()
{
    // Built fresh on each call, in the order listed here.
    return {tableSummary(), itemSummary(), dateSummary(), daySummary(), dateChart(), dayChart()};
}

} // namespace SummaryReports

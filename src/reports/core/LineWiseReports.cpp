#include "LineWiseReports.h"

#include "LineWiseQueries.h"
#include "ReportHeadings.h"

namespace {

using Align = ReportColumn::Align;
using Format = ReportColumn::Format;

ReportDefinition detail(const QString &name,
                        const QString &formName,
                        const QString &caption,
                        const QString &previewCaption)
{
    ReportDefinition report;
    report.name = name;
    report.formName = formName;
    report.caption = caption;
    report.titleLine = caption;
    report.previewCaption = previewCaption;
    return report;
}

// "<prefix>FROM<To>TO" in the preview and "<prefix>FROM to TO" for the engine.
void headings(ReportDefinition &report, const QString &prefix, const QString &previewTo)
{
    report.previewHeading = ReportHeadings::period(prefix, previewTo);
    report.engineHeading = ReportHeadings::period(prefix, QStringLiteral(" to "));
}

// The hidden first column holds the bill number, which a double-click opens.
ReportColumn billCode(const QString &heading)
{
    return ReportColumn{heading, 20, Align::Amount, false, Format::Plain};
}

QList<ReportColumn> lineColumns(const QList<ReportColumn> &middle)
{
    return QList<ReportColumn>(middle)
           << ReportColumn::amount(QStringLiteral("Qty"), 75, Format::Plain)
           << ReportColumn::amount(QStringLiteral("Amount"));
}

ReportDefinition tableSale()
{
    ReportDefinition report = detail(QStringLiteral("table-sale"),
                                     QStringLiteral("frmTableRep"),
                                     QStringLiteral("Table wise Sales"),
                                     QStringLiteral("Table wise Sale"));
    report.titleLine = QStringLiteral("Table wise sale");
    report.inputs.filter = FilterList::tables();
    report.query = LineWiseQueries::tableSale;
    report.columns = lineColumns({billCode(QStringLiteral("Table Code")),
                                  ReportColumn::left(QStringLiteral("Table No."), 100),
                                  ReportColumn::left(QStringLiteral("Bill No.")),
                                  ReportColumn::left(QStringLiteral("Date"), 75, Format::Date),
                                  ReportColumn::left(QStringLiteral("Persons")),
                                  ReportColumn::left(QStringLiteral("Item Name"), 225)});
    headings(report, QStringLiteral("Table wise Sale Report from "), QStringLiteral(" to "));
    report.windowCaption = QStringLiteral("Daily Report");
    report.layoutFile = QStringLiteral("crTableRep.rpt");
    report.drillDownTarget = true;
    return report;
}

ReportDefinition itemSale()
{
    ReportDefinition report = detail(QStringLiteral("item-sale"),
                                     QStringLiteral("frmItemRep"),
                                     QStringLiteral("Item wise Sales"),
                                     QStringLiteral("Item wise Sale"));
    report.inputs.filter = FilterList::items();
    report.query = LineWiseQueries::itemSale;
    report.columns = lineColumns({billCode(QStringLiteral("Item Code")),
                                  ReportColumn::left(QStringLiteral("Item Name"), 200),
                                  ReportColumn::left(QStringLiteral("Bill No.")),
                                  ReportColumn::left(QStringLiteral("Date"), 75, Format::Date),
                                  ReportColumn::left(QStringLiteral("Persons")),
                                  ReportColumn::left(QStringLiteral("Table No."), 150)});
    headings(report, QStringLiteral("Item wise Sale Report from "), QStringLiteral(" to "));
    report.windowCaption = QStringLiteral("Daily Report");
    report.layoutFile = QStringLiteral("crItemRep.rpt");
    report.drillDownTarget = true;
    return report;
}

ReportDefinition deletedOrModified()
{
    ReportDefinition report = detail(QStringLiteral("deleted-modified"),
                                     QStringLiteral("frmDelRep"),
                                     QStringLiteral("Deleted/Modified Bills"),
                                     QStringLiteral("Deleted Report"));
    report.inputs.deletedModified = true;
    report.query = LineWiseQueries::deletedOrModified;
    report.columns = {ReportColumn::left(QStringLiteral("Bill No.")),
                      ReportColumn::left(QStringLiteral("Date"), 75, Format::Date),
                      ReportColumn::left(QStringLiteral("Persons")),
                      ReportColumn::left(QStringLiteral("Table No."), 200),
                      ReportColumn::amount(QStringLiteral("Amount")),
                      ReportColumn::amount(QStringLiteral("User"), 75, Format::Plain),
                      ReportColumn::amount(QStringLiteral("Date"), 75, Format::Date),
                      ReportColumn::left(QStringLiteral("Time"))};
    headings(report, QStringLiteral("Deleted Sale Report from "), QStringLiteral(" To "));
    report.windowCaption = QStringLiteral("Deleted Sale Report");
    report.layoutFile = QStringLiteral("crDelDailyRep.rpt");
    return report;
}

ReportDefinition invoicePrints()
{
    ReportDefinition report = detail(QStringLiteral("invoice-prints"),
                                     QStringLiteral("frmInvRep"),
                                     QStringLiteral("Invoice Print Report"),
                                     QStringLiteral("Invoice Print Report"));
    report.inputs.minCopies = true;
    report.query = LineWiseQueries::invoicePrints;
    report.columns = {ReportColumn::left(QStringLiteral("Bill No.")),
                      ReportColumn::left(QStringLiteral("Prints"))};
    report.totals = PreviewTotals{}; // a count of prints adds up to nothing useful
    headings(report, QStringLiteral("Invoice Print Report from "), QStringLiteral(" To "));
    report.windowCaption = QStringLiteral("Invoice Print Report");
    report.layoutFile = QStringLiteral("crInvRep.rpt");
    return report;
}

} // namespace

namespace LineWiseReports {

QList<ReportDefinition> definitions()
{
    return {tableSale(), itemSale(), deletedOrModified(), invoicePrints()};
}

} // namespace LineWiseReports

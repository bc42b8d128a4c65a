#include "BillWiseReports.h"

#include "BillWiseQueries.h"
#include "ReportHeadings.h"

namespace {

using Align = ReportColumn::Align;
using Format = ReportColumn::Format;

ReportColumn text(const QString &heading, int width = 75, Format format = Format::Plain)
{
    return ReportColumn::left(heading, width, format);
}

ReportColumn amount(const QString &heading)
{
    return ReportColumn::amount(heading);
}

ReportColumn hidden(const ReportColumn &column)
{
    return column.hidden();
}

// Bill No. to Particulars: the columns every bill-wise sale report starts with.
QList<ReportColumn> billColumns()
{
    return {text(QStringLiteral("Bill No.")),
            text(QStringLiteral("Date"), 75, Format::Date),
            text(QStringLiteral("Time")),
            text(QStringLiteral("Persons")),
            text(QStringLiteral("Table No."), 85),
            text(QStringLiteral("Particulars"), 200)};
}

// The fifteen columns of Daily Sale's preview, without the hidden "Ref.": the amounts from
// Non-Taxable to Round Off add up to the Bill Amount, the amount charged.
QList<ReportColumn> saleColumns()
{
    QList<ReportColumn> columns = billColumns();
    for (const char *heading : {"Bill Amount",
                                "Non-Taxable",
                                "Taxable",
                                "Sales Tax",
                                "Discount",
                                "Add.Amt.",
                                "Round Off",
                                "Cash",
                                "Credit"})
        columns.append(amount(QLatin1String(heading)));
    return columns;
}

QList<ReportColumn> dailySaleColumns()
{
    return saleColumns() << hidden(text(QStringLiteral("Ref.")));
}

// "<prefix>from dd/mm/yyyy To dd/mm/yyyy Time from hh:mm To hh:mm": the boxes' texts as typed,
// the times cut to their first five characters.
ReportDefinition::HeadingBuilder saleHeading(const QString &prefix, const QString &toWord)
{
    return [prefix, toWord](const ReportRequest &request) {
        return prefix + request.fromText + toWord + request.toText + QStringLiteral(" Time from ")
               + request.timeFromText.left(5) + QStringLiteral(" To ") + request.timeToText.left(5);
    };
}

// What the sale reports share: a time window, the preview headings and captions.
ReportDefinition saleReport(const QString &headingPrefix)
{
    ReportDefinition report;
    report.inputs.timeWindow = true;
    report.previewCaption = QStringLiteral("Daily Report");
    report.previewHeading = saleHeading(headingPrefix, QStringLiteral(" To "));
    report.engineHeading = saleHeading(headingPrefix, QStringLiteral(" to "));
    report.windowCaption = QStringLiteral("Daily Report");
    return report;
}

ReportDefinition dailySale()
{
    ReportDefinition report = saleReport(QStringLiteral("Sale Report from "));
    report.name = QStringLiteral("daily-sale");
    report.formName = QStringLiteral("frmDailyRep");
    report.caption = QStringLiteral("Daily Sale Report");
    report.titleLine = QStringLiteral("Daily Sale Report");
    report.inputs.payment = true;
    report.inputs.onlyDiscount = ReportInputs::OnlyDiscount::Shown;
    report.query = BillWiseQueries::dailySale;
    report.columns = dailySaleColumns();
    report.layoutFile = QStringLiteral("crDailyRep.rpt");
    report.drillDownTarget = true;
    return report;
}

ReportDefinition discountReport()
{
    ReportDefinition report = saleReport(QStringLiteral("Discount Report from "));
    report.name = QStringLiteral("discount");
    report.formName = QStringLiteral("frmDiscRep");
    report.caption = QStringLiteral("Discount Report");
    report.titleLine = QStringLiteral("Discount Report");
    report.inputs.payment = true;
    report.inputs.onlyDiscount = ReportInputs::OnlyDiscount::HiddenTicked;
    report.query = BillWiseQueries::discountReport;
    report.columns = saleColumns();
    report.columns << hidden({QStringLiteral("Ref"), 75, Align::Amount})
                   << hidden({QStringLiteral("Dis"), 75, Align::Amount});
    report.layoutFile = QStringLiteral("crDiscRep.rpt");
    return report;
}

ReportDefinition tableWiseBill()
{
    ReportDefinition report = saleReport(QStringLiteral("Table wise Bill Report from "));
    report.name = QStringLiteral("table-bill");
    report.formName = QStringLiteral("frmTableBRep");
    report.caption = QStringLiteral("Table wise Bill");
    report.titleLine = QStringLiteral("Table wise Bill");
    report.inputs.payment = true;
    report.inputs.onlyDiscount = ReportInputs::OnlyDiscount::Shown;
    report.inputs.filter = FilterList::tables();
    report.query = BillWiseQueries::tableWiseBill;
    report.columns = dailySaleColumns();
    report.layoutFile = QStringLiteral("crTableBRep.rpt");
    return report;
}

ReportDefinition debtorReport()
{
    ReportDefinition report = saleReport(QStringLiteral("Debtor Report from "));
    report.name = QStringLiteral("debtor");
    report.formName = QStringLiteral("frmDebtRep");
    report.caption = QStringLiteral("Debtor Report");
    report.titleLine = QStringLiteral("Debtor Report");
    report.inputs.filter = FilterList::customers();
    report.query = BillWiseQueries::debtorReport;
    report.columns = saleColumns().mid(0, 11)
                     << amount(QStringLiteral("Add.Amt")) << amount(QStringLiteral("Round Off"));
    report.previewCaption = QStringLiteral("Debtor Report");
    report.windowCaption = QStringLiteral("Debtor Report");
    report.layoutFile = QStringLiteral("crDebtRep.rpt");
    return report;
}

ReportDefinition outstandingBills()
{
    ReportDefinition report;
    report.name = QStringLiteral("outstanding");
    report.formName = QStringLiteral("frmOutsBills");
    report.caption = QStringLiteral("Outstanding Bills");
    report.titleLine = QStringLiteral("Outstanding Bills");
    report.inputs.filter = FilterList::customers();
    report.inputs.printAll = true;
    report.query = BillWiseQueries::outstandingBills;
    report.columns = {text(QStringLiteral("Bill No.")),
                      text(QStringLiteral("Date"), 75, Format::Date),
                      text(QStringLiteral("Time")),
                      text(QStringLiteral("Particulars"), 200),
                      amount(QStringLiteral("Bill Amount")),
                      text(QStringLiteral("Rcpt No.")),
                      amount(QStringLiteral("Rcpt Amount"))};
    report.previewCaption = QStringLiteral("Debtor Report");
    report.previewHeading = ReportHeadings::period(QStringLiteral("Outstanding Bills from "),
                                                   QStringLiteral(" To "));
    // A bill's amount repeats on each of its receipts: only the receipts add up.
    report.totals = PreviewTotals{{6}, {6}};
    report.engineHeading = ReportHeadings::period(QStringLiteral("Outstanding Bills from "),
                                                  QStringLiteral(" to "));
    report.windowCaption = QStringLiteral("Outstanding Bills");
    report.layoutFile = QStringLiteral("crOutsBills.rpt");
    return report;
}

ReportDefinition dailySaleWithModified()
{
    ReportDefinition report = saleReport(QStringLiteral("Sale With Modified Report from "));
    report.name = QStringLiteral("daily-sale-modified");
    report.formName = QStringLiteral("frmDailyModiRep");
    report.caption = QStringLiteral("Daily Sale with Modified Bills");
    report.titleLine = QStringLiteral("Daily Sale With Modified Bills");
    report.query = BillWiseQueries::dailySaleWithModified;
    report.columns = saleColumns();
    report.windowCaption = QStringLiteral("Sale With Modified Report");
    report.layoutFile = QStringLiteral("crDailyModi.rpt");
    return report;
}

} // namespace

namespace BillWiseReports {

QList<ReportDefinition> definitions()
{
    return {dailySale(),
            discountReport(),
            tableWiseBill(),
            debtorReport(),
            outstandingBills(),
            dailySaleWithModified()};
}

} // namespace BillWiseReports

#pragma once

#include <QList>
#include <QString>

// Which process-wide row set a report builds into, and so which preview shows it: detail
// reports (frmPrv) or summaries and charts (frmPrv1).
enum class RowSetKind { Detail, Summary };

// The field numbers (counted from 0) whose values a preview totals: at the first fill, and
// after a sort, a filter or a refresh.
struct PreviewTotals
{
    QList<int> firstFill;
    QList<int> refill;
};

// What Enter or a double-click on a preview row opens.
enum class DrillDown {
    None,
    BillCorrection, // the bill in the row's first cell
    TableSale,      // Table wise Sale for the table code in the first cell
    ItemSale,       // Item wise Sale for the item code in the first cell
    DailySale       // Daily Sale for the date in the first cell, over that whole day
};

// A preview's caption decides its totals and its drill-down, as the reports were first made.
namespace PreviewRules {

PreviewTotals totalsFor(RowSetKind kind, const QString &caption);
DrillDown drillDownFor(RowSetKind kind, const QString &caption);

// The screen a summary drill-down opens.
QString targetFormName(DrillDown drillDown);

} // namespace PreviewRules

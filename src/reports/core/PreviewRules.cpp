#include "PreviewRules.h"

namespace {

QList<int> fields(int first, int last)
{
    QList<int> list;
    for (int field = first; field <= last; ++field)
        list.append(field);
    return list;
}

bool isOneOf(const QString &caption, std::initializer_list<const char *> captions)
{
    for (const char *candidate : captions) {
        if (caption == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace

namespace PreviewRules {

PreviewTotals totalsFor(RowSetKind kind, const QString &caption)
{
    if (kind == RowSetKind::Summary) {
        if (caption == QLatin1String("Item wise Summary"))
            return {{3, 4}, {3, 4}};
        if (caption == QLatin1String("Date wise Summary"))
            return {fields(1, 8), fields(1, 8)};
        if (caption == QLatin1String("Day wise Summary"))
            return {fields(1, 7), fields(1, 7)};
        return {{2, 3}, {2, 3}};
    }
    if (isOneOf(caption, {"Table wise Sale", "Item wise Sale"}))
        return {{6, 7}, {6, 7}};
    if (caption == QLatin1String("Deleted Report"))
        return {{4}, {4}};
    // The bill-wise reports total their amounts, from the Bill Amount to the Credit column (the
    // Debtor Report's last is the Round Off).
    if (caption == QLatin1String("Debtor Report"))
        return {fields(5, 12), fields(5, 12)};
    return {fields(6, 14), fields(5, 14)};
}

DrillDown drillDownFor(RowSetKind kind, const QString &caption)
{
    if (kind == RowSetKind::Summary) {
        if (caption == QLatin1String("Item wise Summary"))
            return DrillDown::ItemSale;
        if (caption == QLatin1String("Table wise Summary"))
            return DrillDown::TableSale;
        if (caption == QLatin1String("Date wise Summary"))
            return DrillDown::DailySale;
        return DrillDown::None;
    }
    if (isOneOf(caption, {"Daily Report", "Debtor Report", "Table wise Sale", "Item wise Sale"}))
        return DrillDown::BillCorrection;
    return DrillDown::None;
}

QString targetFormName(DrillDown drillDown)
{
    switch (drillDown) {
    case DrillDown::TableSale:
        return QStringLiteral("frmTableRep");
    case DrillDown::ItemSale:
        return QStringLiteral("frmItemRep");
    case DrillDown::DailySale:
        return QStringLiteral("frmDailyRep");
    case DrillDown::BillCorrection:
        return QStringLiteral("frmBill");
    case DrillDown::None:
        break;
    }
    return QString();
}

} // namespace PreviewRules

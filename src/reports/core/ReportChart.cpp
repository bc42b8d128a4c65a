#include "ReportChart.h"

#include "Numbers.h"
#include "ReportColumn.h"
#include "ReportRequest.h"
#include "ReportRows.h"

namespace {

const QList<std::pair<ReportChart::Type, const char *>> &typeList()
{
    static const QList<std::pair<ReportChart::Type, const char *>> list
        = {{ReportChart::Type::Line, "Line"},
           {ReportChart::Type::Area, "Area"},
           {ReportChart::Type::Bar, "Bar"},
           {ReportChart::Type::Pie, "Pie"}};
    return list;
}

int columnNamed(const ReportRows &rows, const QString &name)
{
    for (int column = 0; column < rows.columnCount(); ++column) {
        if (rows.columnName(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

} // namespace

std::optional<ReportChart::Type> ReportChart::typeOf(const QString &text)
{
    if (!Numbers::hasLeadingNumber(text))
        return std::nullopt;
    const double number = Numbers::leadingNumber(text);
    for (const auto &[type, name] : typeList()) {
        if (number == int(type))
            return type;
    }
    return std::nullopt;
}

QString ReportChart::typeNames()
{
    QStringList names;
    for (const auto &[type, name] : typeList())
        names << QStringLiteral("%1 %2").arg(int(type)).arg(QLatin1String(name));
    return names.join(QStringLiteral(", "));
}

ReportChart ReportChart::from(const ReportRows &rows,
                              const ReportColumn &categoryColumn,
                              const ReportRequest &request,
                              const QString &companyName)
{
    ReportChart chart;
    chart.type = typeOf(request.chartTypeText).value_or(Type::Bar);
    chart.title = companyName;
    chart.subtitle = QStringLiteral("from ") + request.timeFromText + QStringLiteral(" to ")
                     + request.timeToText;
    const QList<std::pair<const char *, const char *>> wanted = {{"totamt", "Amount"},
                                                                 {"tottax", "Sales Tax"},
                                                                 {"netamt", "Total"}};
    QList<int> columns;
    for (const auto &[field, name] : wanted) {
        columns << columnNamed(rows, QLatin1String(field));
        chart.series.append({QLatin1String(name), {}});
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        chart.categories << categoryColumn.text(rows.value(row, 0));
        for (int index = 0; index < columns.size(); ++index) {
            const int column = columns[index];
            chart.series[index].values << (column < 0 ? 0.0 : rows.value(row, column).toDouble());
        }
    }
    return chart;
}

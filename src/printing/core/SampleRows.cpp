#include "SampleRows.h"

#include "LayoutFields.h"
#include "ReportLayout.h"

#include <QDate>

namespace SampleRows {
namespace {

// Row numbers as the group of a level sees them: the outermost group changes least often.
int groupIndex(const ReportLayout &layout, const QString &field, int row)
{
    for (int level = 0; level < layout.groups.size(); ++level) {
        if (layout.groups[level].field.compare(field, Qt::CaseInsensitive) == 0)
            return row / (1 << (layout.groups.size() - level));
    }
    return row;
}

QVariant sampleValue(const LayoutFields &fields, const QString &field, int index)
{
    if (fields.numeric.contains(field, Qt::CaseInsensitive))
        return 10.5 * (index + 1);
    if (fields.dates.contains(field, Qt::CaseInsensitive))
        return QDate(2024, 1, 1).addDays(index).toString(Qt::ISODate);
    if (fields.times.contains(field, Qt::CaseInsensitive))
        return QStringLiteral("12:%1:00").arg(index % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 %2").arg(field).arg(index + 1);
}

} // namespace

std::shared_ptr<MemoryRows> forLayout(const ReportLayout &layout, int rowCount)
{
    const LayoutFields fields = LayoutFields::of(layout);
    auto rows = std::make_shared<MemoryRows>(fields.all);
    for (int row = 0; row < rowCount; ++row) {
        QVariantList values;
        for (const QString &field : fields.all)
            values << sampleValue(fields, field, groupIndex(layout, field, row));
        rows->append(values);
    }
    return rows;
}

} // namespace SampleRows

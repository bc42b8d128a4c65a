#include "LayoutFields.h"

#include "ReportLayout.h"
#include "ReportValues.h"
#include "TextTemplate.h"
#include "ValueFormat.h"

namespace {

void addOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list << name;
}

QStringList textsOf(const ReportBand &band)
{
    QStringList texts{band.html};
    for (const ReportCellRow &row : band.rows) {
        for (const ReportCell &cell : row.cells) {
            if (!cell.picture)
                texts << cell.text;
        }
    }
    return texts;
}

} // namespace

LayoutFields LayoutFields::of(const ReportLayout &layout)
{
    LayoutFields fields;
    for (const ReportLayout::Group &group : layout.groups)
        addOnce(fields.all, group.field);
    for (const ReportBand *band : layout.allBands()) {
        for (const QString &text : textsOf(*band)) {
            for (const TextTemplate::Placeholder &placeholder : TextTemplate::placeholdersOf(text)) {
                const QStringList numeric = placeholder.expression.numericNames();
                const ValueFormat format(placeholder.format);
                for (const QString &name : placeholder.expression.names()) {
                    if (layout.textIndex(name) >= 0 || ReportValues::isPageValue(name))
                        continue;
                    addOnce(fields.all, name);
                    if (numeric.contains(name) || format.isNumber())
                        addOnce(fields.numeric, name);
                    else if (format.isDate())
                        addOnce(fields.dates, name);
                    else if (format.isTime())
                        addOnce(fields.times, name);
                }
            }
        }
    }
    return fields;
}

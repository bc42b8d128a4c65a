#include "ExportPeriod.h"

QDate ExportPeriod::readDate(const QString &text)
{
    // 1/3/2014 reads as 01/03/2014.
    return QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
}

std::optional<ExportPeriod> ExportPeriod::fromText(const QString &from, const QString &to)
{
    const ExportPeriod period{readDate(from), readDate(to)};
    if (!period.from.isValid() || !period.to.isValid())
        return std::nullopt;
    return period;
}

QString ExportPeriod::text() const
{
    const QString form = QStringLiteral("dd/MM/yyyy");
    return from.toString(form) + QStringLiteral(" to ") + to.toString(form);
}

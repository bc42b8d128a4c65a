#include "ExportPeriod.h"

namespace {
const QString dateForm = QStringLiteral("dd/MM/yyyy");
}

QDate ExportPeriod::readDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), dateForm);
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
    return from.toString(dateForm) + QStringLiteral(" to ") + to.toString(dateForm);
}

#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The bill dates an export covers, both days included.
struct ExportPeriod
{
    QDate from;
    QDate to;

    // The dates as typed on the screens and the command line, "dd/mm/yyyy"; nothing when either
    // is not a date of that form.
    static std::optional<ExportPeriod> fromText(const QString &from, const QString &to);
    static QDate readDate(const QString &text);

    // As the bill table stores dates, for bound parameters.
    QString fromIso() const { return from.toString(Qt::ISODate); }
    QString toIso() const { return to.toString(Qt::ISODate); }
    // "01/03/2024 to 05/03/2024", for messages.
    QString text() const;
};

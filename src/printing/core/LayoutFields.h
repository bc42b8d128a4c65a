#pragma once

#include <QStringList>

struct ReportLayout;

// Every name a layout reads that is no named text or page value: the fields its data must
// have. Those read in totals or arithmetic, or shown with a number format, are listed in
// numeric; those shown with a date or time format in dates and times. Placeholders that
// cannot be read are passed over: printing reports them.
struct LayoutFields
{
    QStringList all;
    QStringList numeric;
    QStringList dates;
    QStringList times;

    static LayoutFields of(const ReportLayout &layout);
};

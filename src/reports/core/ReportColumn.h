#pragma once

#include <QString>
#include <QVariant>

// One column of a report's preview grid: its heading, width, alignment, visibility and how its
// values read. Column k shows field k of the report's rows (counted from 0); fields after the
// last column are kept for the layout but not shown.
struct ReportColumn
{
    enum class Align { Left, Amount };
    enum class Format {
        Plain, // the value as it comes
        Money, // "######0.00"
        Date   // dd/MM/yyyy, as the period boxes are typed
    };

    QString heading;
    int width = 75; // grid units, about a pixel each
    Align align = Align::Left;
    bool visible = true;
    Format format = Format::Plain;

    // The text a cell shows for the value.
    QString text(const QVariant &value) const;

    static ReportColumn left(const QString &heading, int width = 75, Format format = Format::Plain)
    {
        return {heading, width, Align::Left, true, format};
    }
    static ReportColumn amount(const QString &heading, int width = 75, Format format = Format::Money)
    {
        return {heading, width, Align::Amount, true, format};
    }
    ReportColumn hidden() const
    {
        ReportColumn column = *this;
        column.visible = false;
        return column;
    }
};

// The same reading for a field no column describes (plain).
QString plainText(const QVariant &value);

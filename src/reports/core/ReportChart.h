#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReportRows;
struct ReportColumn;
struct ReportRequest;

// What a chart report draws, as data: one point per date or weekday for each series, the
// title and subtitle, and the kind of graph. The drawing itself belongs to the screens.
struct ReportChart
{
    // The numbers typed in "Chart Type".
    enum class Type { Line = 1, Area = 2, Bar = 3, Pie = 4 };

    struct Series
    {
        QString name;
        QList<double> values; // one per category
    };

    Type type = Type::Bar;
    QString title;
    QString subtitle;
    QStringList categories; // the dates or the weekdays' names, as the preview shows them
    QList<Series> series;   // Amount, Sales Tax, Total; a pie shows the last

    // The type a "Chart Type" text names (its leading number); nothing when it names none.
    static std::optional<Type> typeOf(const QString &text);
    // "1 Line, 2 Area, 3 Bar, 4 Pie", for messages and help.
    static QString typeNames();

    // The chart of a chart report's rows (first column the category, then totqty, totamt,
    // tottax, netamt by name) for a request whose chart type is known.
    static ReportChart from(const ReportRows &rows,
                            const ReportColumn &categoryColumn,
                            const ReportRequest &request,
                            const QString &companyName);
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// What stands inside ${...} before the format: a field or text name, a number, the four
// arithmetic operators with brackets, and the totals sum(), count(), min(), max() and avg()
// over the rows of the section's scope (a group, or the whole report). A plain name yields the
// value as it is; arithmetic and totals yield numbers.
class ReportExpression
{
public:
    // The value of a name at a row of the report's data.
    using Resolver = std::function<QVariant(const QString &name, int row)>;

    struct Scope
    {
        int currentRow = -1; // -1: no row (an empty report)
        int firstRow = 0;    // rows [firstRow, endRow) are what totals count
        int endRow = 0;
    };

    // Throws ReportError (LayoutMalformed) with the problem; the caller adds where it stood.
    static ReportExpression parse(const QString &text);

    QVariant evaluate(const Resolver &resolve, const Scope &scope) const;

    // Names the expression reads, and those of them read inside a total or in arithmetic
    // (numbers, as far as the layout tells).
    QStringList names() const;
    QStringList numericNames() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// What stands inside ${...} before the format: a field or text name, a number, the four
// arithmetic operators with brackets, and the totals over the rows of the section's scope (a
// group, a page, or the whole report): sum(), count(), min(), max(), avg(), first() and last();
// broughtforward() adds the report's rows before the scope, carriedforward() those up to its
// end. A plain name yields the value as it is; arithmetic and totals yield numbers, and a number
// beyond the range of amounts is refused with DbError (Money::OutOfRange).
//
// A layout is text anyone may edit, so the reader (ExpressionParser) refuses what would make it
// recurse without end: an expression longer than MaxLength characters or nested deeper than
// MaxDepth.
class ReportExpression
{
public:
    static constexpr int MaxLength = 1000;
    static constexpr int MaxDepth = 32;

    // The values names stand for, by the slot each name was bound to.
    class Values
    {
    public:
        virtual ~Values() = default;
        virtual QVariant value(int slot, int row) const = 0;
    };

    struct Scope
    {
        int currentRow = -1; // -1: no row (an empty report)
        int firstRow = 0;    // rows [firstRow, endRow) are what totals count
        int endRow = 0;
    };

    // Throws ReportError (LayoutMalformed) with the problem; the caller adds where it stood.
    static ReportExpression parse(const QString &text);

    // Gives every name its slot: slotOf answers -1 for a name it does not know, which throws
    // ReportError (UnknownField) naming it.
    void bind(const std::function<int(const QString &name)> &slotOf);

    QVariant evaluate(const Values &values, const Scope &scope) const;

    // Names the expression reads, and those of them read inside a total or in arithmetic
    // (numbers, as far as the layout tells).
    QStringList names() const;
    QStringList numericNames() const;
    bool isPlainName() const;

    struct Node;

private:
    std::shared_ptr<Node> m_root;
};

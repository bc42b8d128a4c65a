#pragma once

#include "Money.h"
#include "ReportExpression.h"

#include <QList>
#include <QString>

#include <memory>

// One step of an expression as ReportExpression reads it: a number, a name, an operator over
// its operands, a rounding, or a total over rows.
struct ReportExpression::Node
{
    enum class Kind { Number, Name, Negate, Add, Subtract, Multiply, Divide, Round, Total };
    enum class Total { Sum, Count, Min, Max, Avg, First, Last, BroughtForward, CarriedForward };

    // A running total over rows [first, end): a page after page, or the rows of one group read
    // by every detail row of it, extends or repeats the last range instead of adding it up again.
    struct Accumulator
    {
        int first = -1;
        int end = -1;
        Money sum;
        int counted = 0;
        double lowest = 0;
        double highest = 0;
    };

    Kind kind = Kind::Number;
    double number = 0;
    QString name; // the field for Name, the function for Total
    int slot = -1;
    Total total = Total::Sum;
    QList<std::shared_ptr<Node>> operands;
    mutable Accumulator accumulator;
};

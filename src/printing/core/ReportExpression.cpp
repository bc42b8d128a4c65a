#include "ReportExpression.h"

#include "ExpressionNode.h"
#include "ExpressionParser.h"
#include "Money.h"
#include "ReportError.h"
#include "ValueFormat.h"

namespace {

using Node = ReportExpression::Node;
using NodePointer = std::shared_ptr<Node>;
using Total = ReportExpression::Node::Total;
using Accumulator = ReportExpression::Node::Accumulator;

// A row's arithmetic keeps to the range its totals add up in: a result beyond any amount is
// refused as a total beyond it is (Money::OutOfRange), not printed as a number that means nothing.
double inRange(double value)
{
    Money::fromDouble(value);
    return value;
}

bool isArithmetic(const Node &node)
{
    return node.kind != Node::Kind::Number && node.kind != Node::Kind::Name
           && !(node.kind == Node::Kind::Total
                && (node.total == Total::Count || node.total == Total::First
                    || node.total == Total::Last));
}

void collectNames(const Node &node, bool numeric, QStringList &all, QStringList &numbers)
{
    if (node.kind == Node::Kind::Name) {
        if (!all.contains(node.name, Qt::CaseInsensitive))
            all << node.name;
        if (numeric && !numbers.contains(node.name, Qt::CaseInsensitive))
            numbers << node.name;
    }
    for (const NodePointer &operand : node.operands)
        collectNames(*operand, numeric || isArithmetic(node), all, numbers);
}

void bindNode(Node &node, const std::function<int(const QString &)> &slotOf)
{
    if (node.kind == Node::Kind::Name) {
        node.slot = slotOf(node.name);
        if (node.slot < 0) {
            throw ReportError(ReportError::UnknownField,
                              QStringLiteral("the report's data has no field \"%1\"").arg(node.name));
        }
    }
    for (const NodePointer &operand : node.operands)
        bindNode(*operand, slotOf);
}

QVariant evaluateNode(const Node &node,
                      const ReportExpression::Values &values,
                      const ReportExpression::Scope &scope,
                      int row);

double numberOf(const Node &node,
                const ReportExpression::Values &values,
                const ReportExpression::Scope &scope,
                int row)
{
    return ValueFormat::toNumber(evaluateNode(node, values, scope, row));
}

void accumulate(const Node &node,
                const ReportExpression::Values &values,
                const ReportExpression::Scope &scope,
                int first,
                int end)
{
    Accumulator &state = node.accumulator;
    if (state.first != first || state.end > end)
        state = Accumulator{first, first, Money(), 0, 0, 0};
    for (int row = state.end; row < end; ++row) {
        if (node.operands.isEmpty()) {
            ++state.counted;
            continue;
        }
        const QVariant value = evaluateNode(*node.operands[0], values, scope, row);
        if (value.isNull())
            continue;
        const double number = ValueFormat::toNumber(value);
        // Amounts add up as fixed-point money, so a long report's total does not drift.
        state.sum += Money::fromDouble(number);
        state.lowest = state.counted == 0 ? number : qMin(state.lowest, number);
        state.highest = state.counted == 0 ? number : qMax(state.highest, number);
        ++state.counted;
    }
    state.end = end;
}

QVariant total(const Node &node,
               const ReportExpression::Values &values,
               const ReportExpression::Scope &scope)
{
    switch (node.total) {
    case Total::First:
        return scope.firstRow < scope.endRow
                   ? evaluateNode(*node.operands[0], values, scope, scope.firstRow)
                   : QVariant();
    case Total::Last:
        return scope.firstRow < scope.endRow
                   ? evaluateNode(*node.operands[0], values, scope, scope.endRow - 1)
                   : QVariant();
    case Total::BroughtForward:
        accumulate(node, values, scope, 0, qMax(0, scope.firstRow));
        return node.accumulator.sum.toDouble();
    case Total::CarriedForward:
        accumulate(node, values, scope, 0, qMax(0, scope.endRow));
        return node.accumulator.sum.toDouble();
    default:
        break;
    }
    accumulate(node, values, scope, scope.firstRow, qMax(scope.firstRow, scope.endRow));
    const Accumulator &state = node.accumulator;
    switch (node.total) {
    case Total::Count:
        return state.counted;
    case Total::Min:
        return state.lowest;
    case Total::Max:
        return state.highest;
    case Total::Avg:
        return state.counted == 0 ? 0.0 : state.sum.toDouble() / state.counted;
    default:
        return state.sum.toDouble();
    }
}

QVariant evaluateNode(const Node &node,
                      const ReportExpression::Values &values,
                      const ReportExpression::Scope &scope,
                      int row)
{
    switch (node.kind) {
    case Node::Kind::Number:
        return node.number;
    case Node::Kind::Name:
        return values.value(node.slot, row);
    case Node::Kind::Negate:
        return inRange(-numberOf(*node.operands[0], values, scope, row));
    case Node::Kind::Add:
        return inRange(numberOf(*node.operands[0], values, scope, row)
                       + numberOf(*node.operands[1], values, scope, row));
    case Node::Kind::Subtract:
        return inRange(numberOf(*node.operands[0], values, scope, row)
                       - numberOf(*node.operands[1], values, scope, row));
    case Node::Kind::Multiply:
        return inRange(numberOf(*node.operands[0], values, scope, row)
                       * numberOf(*node.operands[1], values, scope, row));
    case Node::Kind::Divide: {
        // A report shows 0 for a share of nothing rather than stopping the print.
        const double divisor = numberOf(*node.operands[1], values, scope, row);
        return divisor == 0 ? 0.0
                            : inRange(numberOf(*node.operands[0], values, scope, row) / divisor);
    }
    case Node::Kind::Round:
        return Money::fromDouble(numberOf(*node.operands[0], values, scope, row))
            .roundedTo(int(node.number))
            .toDouble();
    case Node::Kind::Total:
        return total(node, values, scope);
    }
    return {};
}

} // namespace

ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression expression;
    expression.m_root = ExpressionParser(text).parse();
    return expression;
}

void ReportExpression::bind(const std::function<int(const QString &)> &slotOf)
{
    bindNode(*m_root, slotOf);
}

QVariant ReportExpression::evaluate(const Values &values, const Scope &scope) const
{
    return evaluateNode(*m_root, values, scope, scope.currentRow);
}

QStringList ReportExpression::names() const
{
    QStringList all;
    QStringList numbers;
    collectNames(*m_root, false, all, numbers);
    return all;
}

QStringList ReportExpression::numericNames() const
{
    QStringList all;
    QStringList numbers;
    collectNames(*m_root, false, all, numbers);
    return numbers;
}

bool ReportExpression::isPlainName() const
{
    return m_root->kind == Node::Kind::Name;
}

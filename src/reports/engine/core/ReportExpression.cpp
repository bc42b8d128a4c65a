#include "ReportExpression.h"

#include "Money.h"
#include "ReportError.h"
#include "ValueFormat.h"

#include <QList>

namespace {

enum class Total { Sum, Count, Min, Max, Avg, First, Last, BroughtForward, CarriedForward };

const QList<std::pair<QString, Total>> &totalFunctions()
{
    static const QList<std::pair<QString, Total>> functions
        = {{QStringLiteral("sum"), Total::Sum},
           {QStringLiteral("count"), Total::Count},
           {QStringLiteral("min"), Total::Min},
           {QStringLiteral("max"), Total::Max},
           {QStringLiteral("avg"), Total::Avg},
           {QStringLiteral("first"), Total::First},
           {QStringLiteral("last"), Total::Last},
           {QStringLiteral("broughtforward"), Total::BroughtForward},
           {QStringLiteral("carriedforward"), Total::CarriedForward}};
    return functions;
}

// A running total over rows [first, end): a page after page, or the rows of one group read by
// every detail row of it, extends or repeats the last range instead of adding it up again.
struct Accumulator
{
    int first = -1;
    int end = -1;
    Money sum;
    int counted = 0;
    double lowest = 0;
    double highest = 0;
};

} // namespace

struct ReportExpression::Node
{
    enum class Kind { Number, Name, Negate, Add, Subtract, Multiply, Divide, Total };
    Kind kind = Kind::Number;
    double number = 0;
    QString name; // the field for Name, the function for Total
    int slot = -1;
    Total total = Total::Sum;
    QList<std::shared_ptr<Node>> operands;
    mutable Accumulator accumulator;
};

namespace {

using Node = ReportExpression::Node;
using NodePointer = std::shared_ptr<Node>;

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {}

    NodePointer parseAll()
    {
        if (m_text.size() > ReportExpression::MaxLength) {
            fail(QStringLiteral("the expression is longer than %1 characters")
                     .arg(ReportExpression::MaxLength));
        }
        NodePointer root = sum();
        skipBlanks();
        if (m_position < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_position).left(40)));
        return root;
    }

private:
    // Counts how deep brackets, signs and totals nest, so that a layout nesting them without
    // end is refused before the stack runs out. (A chain "a+b+c" is read in a loop; its length
    // is bounded by MaxLength.)
    class Deeper
    {
    public:
        explicit Deeper(Parser &parser)
            : m_parser(parser)
        {
            if (++m_parser.m_depth > ReportExpression::MaxDepth) {
                m_parser.fail(QStringLiteral("the expression is nested deeper than %1 levels")
                                  .arg(ReportExpression::MaxDepth));
            }
        }
        ~Deeper() { --m_parser.m_depth; }

    private:
        Parser &m_parser;
    };

    NodePointer sum()
    {
        NodePointer left = product();
        for (;;) {
            if (take(u'+'))
                left = binary(Node::Kind::Add, left, product());
            else if (take(u'-'))
                left = binary(Node::Kind::Subtract, left, product());
            else
                return left;
        }
    }

    NodePointer product()
    {
        NodePointer left = factor();
        for (;;) {
            if (take(u'*'))
                left = binary(Node::Kind::Multiply, left, factor());
            else if (take(u'/'))
                left = binary(Node::Kind::Divide, left, factor());
            else
                return left;
        }
    }

    NodePointer factor()
    {
        Deeper deeper(*this);
        skipBlanks();
        if (take(u'-')) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Negate;
            node->operands << factor();
            return node;
        }
        if (take(u'(')) {
            NodePointer inner = sum();
            expect(u')');
            return inner;
        }
        if (m_position < m_text.size()
            && (m_text[m_position].isDigit() || m_text[m_position] == u'.'))
            return number();
        return nameOrTotal();
    }

    NodePointer number()
    {
        const qsizetype start = m_position;
        while (m_position < m_text.size()
               && (m_text[m_position].isDigit() || m_text[m_position] == u'.'))
            ++m_position;
        bool ok = false;
        auto node = std::make_shared<Node>();
        node->number = m_text.mid(start, m_position - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is no number").arg(m_text.mid(start, m_position - start)));
        return node;
    }

    NodePointer nameOrTotal()
    {
        const qsizetype start = m_position;
        while (m_position < m_text.size()
               && (m_text[m_position].isLetterOrNumber() || m_text[m_position] == u'_'
                   || m_text[m_position] == u'.'))
            ++m_position;
        const QString name = m_text.mid(start, m_position - start);
        if (name.isEmpty() || name[0].isDigit())
            fail(m_position < m_text.size()
                     ? QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_position).left(40))
                     : QStringLiteral("a name or a number is missing"));
        auto node = std::make_shared<Node>();
        if (!take(u'(')) {
            node->kind = Node::Kind::Name;
            node->name = name;
            return node;
        }
        node->kind = Node::Kind::Total;
        node->name = name.toLower();
        const auto &functions = totalFunctions();
        const auto known = std::find_if(functions.begin(), functions.end(), [&](const auto &entry) {
            return entry.first == node->name;
        });
        if (known == functions.end())
            fail(QStringLiteral("unknown function %1()").arg(name));
        node->total = known->second;
        if (m_insideTotal)
            fail(QStringLiteral("a total inside a total"));
        skipBlanks();
        if (!take(u')')) {
            m_insideTotal = true;
            node->operands << sum();
            m_insideTotal = false;
            expect(u')');
        } else if (node->total != Total::Count) {
            fail(QStringLiteral("%1() needs a value").arg(name));
        }
        return node;
    }

    static NodePointer binary(Node::Kind kind, NodePointer left, NodePointer right)
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->operands << left << right;
        return node;
    }

    void skipBlanks()
    {
        while (m_position < m_text.size() && m_text[m_position].isSpace())
            ++m_position;
    }

    bool take(QChar character)
    {
        skipBlanks();
        if (m_position >= m_text.size() || m_text[m_position] != character)
            return false;
        ++m_position;
        return true;
    }

    void expect(QChar character)
    {
        if (!take(character))
            fail(QStringLiteral("\"%1\" is missing").arg(character));
    }

    [[noreturn]] void fail(const QString &problem) const
    {
        throw ReportError(ReportError::LayoutMalformed, problem);
    }

    QString m_text;
    qsizetype m_position = 0;
    int m_depth = 0;
    bool m_insideTotal = false;
};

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
        return -numberOf(*node.operands[0], values, scope, row);
    case Node::Kind::Add:
        return numberOf(*node.operands[0], values, scope, row)
               + numberOf(*node.operands[1], values, scope, row);
    case Node::Kind::Subtract:
        return numberOf(*node.operands[0], values, scope, row)
               - numberOf(*node.operands[1], values, scope, row);
    case Node::Kind::Multiply:
        return numberOf(*node.operands[0], values, scope, row)
               * numberOf(*node.operands[1], values, scope, row);
    case Node::Kind::Divide: {
        // A report shows 0 for a share of nothing rather than stopping the print.
        const double divisor = numberOf(*node.operands[1], values, scope, row);
        return divisor == 0 ? 0.0 : numberOf(*node.operands[0], values, scope, row) / divisor;
    }
    case Node::Kind::Total:
        return total(node, values, scope);
    }
    return {};
}

} // namespace

ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression expression;
    expression.m_root = Parser(text).parseAll();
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

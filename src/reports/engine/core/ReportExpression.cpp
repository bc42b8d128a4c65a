#include "ReportExpression.h"

#include "Money.h"
#include "ReportError.h"
#include "ValueFormat.h"

#include <QList>

struct ReportExpression::Node
{
    enum class Kind { Number, Name, Negate, Add, Subtract, Multiply, Divide, Total };
    Kind kind = Kind::Number;
    double number = 0;
    QString name; // the field for Name, the function for Total
    QList<std::shared_ptr<const Node>> operands;
};

namespace {

using Node = ReportExpression::Node;
using NodePointer = std::shared_ptr<const Node>;

const QStringList &totalFunctions()
{
    static const QStringList names = {QStringLiteral("sum"),
                                      QStringLiteral("count"),
                                      QStringLiteral("min"),
                                      QStringLiteral("max"),
                                      QStringLiteral("avg")};
    return names;
}

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {}

    NodePointer parseAll()
    {
        NodePointer root = sum();
        skipBlanks();
        if (m_position < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_position)));
        return root;
    }

private:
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
                     ? QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_position))
                     : QStringLiteral("a name or a number is missing"));
        auto node = std::make_shared<Node>();
        if (!take(u'(')) {
            node->kind = Node::Kind::Name;
            node->name = name;
            return node;
        }
        node->kind = Node::Kind::Total;
        node->name = name.toLower();
        if (!totalFunctions().contains(node->name))
            fail(QStringLiteral("unknown function %1()").arg(name));
        if (m_insideTotal)
            fail(QStringLiteral("a total inside a total"));
        skipBlanks();
        if (!take(u')')) {
            m_insideTotal = true;
            node->operands << sum();
            m_insideTotal = false;
            expect(u')');
        } else if (node->name != QLatin1String("count")) {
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

    bool peek(QChar character)
    {
        skipBlanks();
        return m_position < m_text.size() && m_text[m_position] == character;
    }

    bool take(QChar character)
    {
        if (!peek(character))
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
    bool m_insideTotal = false;
};

bool isArithmetic(Node::Kind kind)
{
    return kind != Node::Kind::Number && kind != Node::Kind::Name;
}

void collectNames(const Node &node, bool numeric, QStringList &all, QStringList &numbers)
{
    if (node.kind == Node::Kind::Name) {
        if (!all.contains(node.name, Qt::CaseInsensitive))
            all << node.name;
        if (numeric && !numbers.contains(node.name, Qt::CaseInsensitive))
            numbers << node.name;
    }
    const bool countsAsNumber = isArithmetic(node.kind) && node.name != QLatin1String("count");
    for (const NodePointer &operand : node.operands)
        collectNames(*operand, numeric || countsAsNumber, all, numbers);
}

QVariant evaluateNode(const Node &node,
                      const ReportExpression::Resolver &resolve,
                      const ReportExpression::Scope &scope,
                      int row);

double numberOf(const Node &node,
                const ReportExpression::Resolver &resolve,
                const ReportExpression::Scope &scope,
                int row)
{
    return ValueFormat::toNumber(evaluateNode(node, resolve, scope, row));
}

QVariant total(const Node &node,
               const ReportExpression::Resolver &resolve,
               const ReportExpression::Scope &scope)
{
    int counted = 0;
    Money sum;
    double lowest = 0;
    double highest = 0;
    for (int row = scope.firstRow; row < scope.endRow; ++row) {
        if (node.operands.isEmpty()) {
            ++counted;
            continue;
        }
        const QVariant value = evaluateNode(*node.operands[0], resolve, scope, row);
        if (value.isNull())
            continue;
        const double number = ValueFormat::toNumber(value);
        // Amounts add up as fixed-point money, so a long report's total does not drift.
        sum += Money::fromDouble(number);
        lowest = counted == 0 ? number : qMin(lowest, number);
        highest = counted == 0 ? number : qMax(highest, number);
        ++counted;
    }
    if (node.name == QLatin1String("count"))
        return counted;
    if (node.name == QLatin1String("min"))
        return lowest;
    if (node.name == QLatin1String("max"))
        return highest;
    if (node.name == QLatin1String("avg"))
        return counted == 0 ? 0.0 : sum.toDouble() / counted;
    return sum.toDouble();
}

QVariant evaluateNode(const Node &node,
                      const ReportExpression::Resolver &resolve,
                      const ReportExpression::Scope &scope,
                      int row)
{
    switch (node.kind) {
    case Node::Kind::Number:
        return node.number;
    case Node::Kind::Name:
        return resolve(node.name, row);
    case Node::Kind::Negate:
        return -numberOf(*node.operands[0], resolve, scope, row);
    case Node::Kind::Add:
        return numberOf(*node.operands[0], resolve, scope, row)
               + numberOf(*node.operands[1], resolve, scope, row);
    case Node::Kind::Subtract:
        return numberOf(*node.operands[0], resolve, scope, row)
               - numberOf(*node.operands[1], resolve, scope, row);
    case Node::Kind::Multiply:
        return numberOf(*node.operands[0], resolve, scope, row)
               * numberOf(*node.operands[1], resolve, scope, row);
    case Node::Kind::Divide: {
        // A report shows 0 for a share of nothing rather than stopping the print.
        const double divisor = numberOf(*node.operands[1], resolve, scope, row);
        return divisor == 0 ? 0.0 : numberOf(*node.operands[0], resolve, scope, row) / divisor;
    }
    case Node::Kind::Total:
        return total(node, resolve, scope);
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

QVariant ReportExpression::evaluate(const Resolver &resolve, const Scope &scope) const
{
    return evaluateNode(*m_root, resolve, scope, scope.currentRow);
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

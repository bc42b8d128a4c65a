#include "ExpressionParser.h"

#include "ExpressionNode.h"
#include "ReportError.h"

#include <QList>

namespace {

using Node = ReportExpression::Node;

const QList<std::pair<QString, Node::Total>> &totalFunctions()
{
    static const QList<std::pair<QString, Node::Total>> functions
        = {{QStringLiteral("sum"), Node::Total::Sum},
           {QStringLiteral("count"), Node::Total::Count},
           {QStringLiteral("min"), Node::Total::Min},
           {QStringLiteral("max"), Node::Total::Max},
           {QStringLiteral("avg"), Node::Total::Avg},
           {QStringLiteral("first"), Node::Total::First},
           {QStringLiteral("last"), Node::Total::Last},
           {QStringLiteral("broughtforward"), Node::Total::BroughtForward},
           {QStringLiteral("carriedforward"), Node::Total::CarriedForward}};
    return functions;
}

} // namespace

// Counts how deep brackets, signs and totals nest, so that a layout nesting them without end is
// refused before the stack runs out. (A chain "a+b+c" is read in a loop; its length is bounded
// by MaxLength.)
class ExpressionParser::Deeper
{
public:
    explicit Deeper(ExpressionParser &parser)
        : m_parser(parser)
    {
        if (++m_parser.m_depth > ReportExpression::MaxDepth) {
            m_parser.fail(QStringLiteral("the expression is nested deeper than %1 levels")
                              .arg(ReportExpression::MaxDepth));
        }
    }
    ~Deeper() { --m_parser.m_depth; }

private:
    ExpressionParser &m_parser;
};

ExpressionParser::ExpressionParser(const QString &text)
    : m_text(text)
{}

ExpressionParser::NodePointer ExpressionParser::parse()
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

ExpressionParser::NodePointer ExpressionParser::sum()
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

ExpressionParser::NodePointer ExpressionParser::product()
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

ExpressionParser::NodePointer ExpressionParser::factor()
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
    if (m_position < m_text.size() && (m_text[m_position].isDigit() || m_text[m_position] == u'.'))
        return number();
    return nameOrTotal();
}

ExpressionParser::NodePointer ExpressionParser::number()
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

ExpressionParser::NodePointer ExpressionParser::nameOrTotal()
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
    if (name.compare(QLatin1String("round"), Qt::CaseInsensitive) == 0)
        return rounding();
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
    } else if (node->total != Node::Total::Count) {
        fail(QStringLiteral("%1() needs a value").arg(name));
    }
    return node;
}

// round(value) to a whole number, round(value, places) to 0 to 4 places, half to even as
// amounts are kept: the value a bill's total shows.
ExpressionParser::NodePointer ExpressionParser::rounding()
{
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Round;
    node->name = QStringLiteral("round");
    node->operands << sum();
    skipBlanks();
    if (take(u',')) {
        skipBlanks();
        const NodePointer places = number();
        if (places->number != int(places->number) || places->number > 4)
            fail(QStringLiteral("round() keeps 0 to 4 places"));
        node->number = places->number;
    }
    expect(u')');
    return node;
}

ExpressionParser::NodePointer ExpressionParser::binary(Node::Kind kind,
                                                       NodePointer left,
                                                       NodePointer right)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->operands << left << right;
    return node;
}

void ExpressionParser::skipBlanks()
{
    while (m_position < m_text.size() && m_text[m_position].isSpace())
        ++m_position;
}

bool ExpressionParser::take(QChar character)
{
    skipBlanks();
    if (m_position >= m_text.size() || m_text[m_position] != character)
        return false;
    ++m_position;
    return true;
}

void ExpressionParser::expect(QChar character)
{
    if (!take(character))
        fail(QStringLiteral("\"%1\" is missing").arg(character));
}

void ExpressionParser::fail(const QString &problem) const
{
    throw ReportError(ReportError::LayoutMalformed, problem);
}

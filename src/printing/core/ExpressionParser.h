#pragma once

#include "ExpressionNode.h"

#include <QString>

#include <memory>

// Reads the text of an expression into its tree, refusing with ReportError (LayoutMalformed)
// what it cannot read: a layout is text anyone may edit, so the reader refuses what would make
// it recurse without end, an expression longer than MaxLength or nested deeper than MaxDepth.
class ExpressionParser
{
public:
    explicit ExpressionParser(const QString &text);

    std::shared_ptr<ReportExpression::Node> parse();

private:
    using NodePointer = std::shared_ptr<ReportExpression::Node>;
    class Deeper;

    NodePointer sum();
    NodePointer product();
    NodePointer factor();
    NodePointer number();
    NodePointer nameOrTotal();
    NodePointer rounding();
    static NodePointer binary(ReportExpression::Node::Kind kind,
                              NodePointer left,
                              NodePointer right);
    void skipBlanks();
    bool take(QChar character);
    void expect(QChar character);
    [[noreturn]] void fail(const QString &problem) const;

    QString m_text;
    qsizetype m_position = 0;
    int m_depth = 0;
    bool m_insideTotal = false;
};

#pragma once

#include "ReportExpression.h"
#include "ValueFormat.h"

#include <QList>
#include <QString>

class ReportValues;

// A text with ${expression} and ${expression:format} placeholders, read once and filled for
// every row it prints. A placeholder that cannot be read or names nothing the report knows
// throws ReportError naming the place it stands, the placeholder and the problem.
class TextTemplate
{
public:
    enum class Escape { None, Html };

    TextTemplate() = default;
    // where: "The report layout Sales.rpt, [detail]", for messages.
    TextTemplate(const QString &text,
                 const QString &where,
                 const ReportValues &values,
                 bool pageBand,
                 Escape escape);

    QString fill(const ReportValues &values, const ReportExpression::Scope &scope) const;

    bool isConstant() const { return m_placeholders.isEmpty(); }
    bool readsPageValues() const { return m_readsPageValues; }

    // Every placeholder of the text that can be read, read but not bound: what the layout asks
    // of its data, for sample data. (Those that cannot be read are reported when it prints.)
    struct Placeholder
    {
        QString text;
        ReportExpression expression;
        QString format;
    };
    static QList<Placeholder> placeholdersOf(const QString &text);

private:
    struct Bound
    {
        QString text; // "${...}" as written, for messages
        ReportExpression expression;
        ValueFormat format;
    };

    QStringList m_literals; // one more than placeholders: literal, placeholder, literal, ...
    QList<Bound> m_placeholders;
    QString m_where;
    Escape m_escape = Escape::None;
    bool m_readsPageValues = false;
};

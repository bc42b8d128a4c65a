#include "TextTemplate.h"

#include "ReportError.h"
#include "ReportValues.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\$\{([^{}]*)\})"));
    return pattern;
}

TextTemplate::Placeholder readPlaceholder(const QString &written, const QString &inside)
{
    const qsizetype colon = inside.indexOf(u':');
    TextTemplate::Placeholder placeholder;
    placeholder.text = written;
    placeholder.expression = ReportExpression::parse(colon < 0 ? inside : inside.left(colon));
    placeholder.format = colon < 0 ? QString() : inside.mid(colon + 1).trimmed();
    return placeholder;
}

QString located(const DbError &error, const QString &where, const QString &text)
{
    // A placeholder long enough to be refused is named by its start.
    const QString shown = text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
    return QStringLiteral("%1: %2: %3").arg(where, shown, error.description());
}

ReportError locatedError(const ReportError &error, const QString &where, const QString &text)
{
    return ReportError(ReportError::Code(error.number()), located(error, where, text));
}

bool readsPageValue(const QStringList &names)
{
    for (const QString &name : names) {
        if (name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QList<TextTemplate::Placeholder> TextTemplate::placeholdersOf(const QString &text)
{
    QList<Placeholder> placeholders;
    auto matches = placeholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        try {
            placeholders << readPlaceholder(match.captured(0), match.captured(1));
        } catch (const ReportError &) {
            continue; // reported when the layout prints
        }
    }
    return placeholders;
}

TextTemplate::TextTemplate(const QString &text,
                           const QString &where,
                           const ReportValues &values,
                           bool pageBand,
                           Escape escape)
    : m_where(where)
    , m_escape(escape)
{
    qsizetype done = 0;
    auto matches = placeholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        m_literals << text.mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        try {
            const Placeholder read = readPlaceholder(match.captured(0), match.captured(1));
            Bound bound{read.text, read.expression, ValueFormat(read.format)};
            bound.expression.bind(
                [&](const QString &name) { return values.slotOf(name, pageBand); });
            m_readsPageValues = m_readsPageValues || readsPageValue(read.expression.names());
            m_placeholders << bound;
        } catch (const ReportError &error) {
            throw locatedError(error, where, match.captured(0));
        }
    }
    m_literals << text.mid(done);
}

QString TextTemplate::fill(const ReportValues &values, const ReportExpression::Scope &scope) const
{
    if (m_literals.isEmpty())
        return QString();
    QString result = m_literals.constFirst();
    for (int index = 0; index < m_placeholders.size(); ++index) {
        const Bound &placeholder = m_placeholders[index];
        QString shown;
        try {
            shown = placeholder.format.apply(placeholder.expression.evaluate(values, scope));
        } catch (const ReportError &error) {
            throw locatedError(error, m_where, placeholder.text);
        } catch (const DbError &error) {
            // An amount out of range (Money::OutOfRange) keeps its number and says where it arose.
            throw DbError(error.number(), located(error, m_where, placeholder.text));
        }
        if (m_escape == Escape::Html)
            shown = shown.toHtmlEscaped().replace(u'\n', QLatin1String("<br>"));
        result += shown;
        result += m_literals[index + 1];
    }
    return result;
}

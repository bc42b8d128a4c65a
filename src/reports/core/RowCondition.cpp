#include "RowCondition.h"

#include "ConditionLexer.h"
#include "Money.h"
#include "ReportColumn.h"
#include "ReportRequest.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

const QString ValueHelp = QStringLiteral("a number, a date such as 05/03/2024, a time such as "
                                         "19:30 or a text in quotes such as 'Cash'");

// --- the parsed condition

class Node : public RowCondition
{};

class Either : public Node
{
public:
    Either(std::shared_ptr<const Node> left, std::shared_ptr<const Node> right, bool both)
        : m_left(std::move(left))
        , m_right(std::move(right))
        , m_both(both)
    {}
    bool matches(const QVariantList &row) const override
    {
        return m_both ? m_left->matches(row) && m_right->matches(row)
                      : m_left->matches(row) || m_right->matches(row);
    }

private:
    std::shared_ptr<const Node> m_left;
    std::shared_ptr<const Node> m_right;
    bool m_both;
};

class Not : public Node
{
public:
    explicit Not(std::shared_ptr<const Node> inner)
        : m_inner(std::move(inner))
    {}
    bool matches(const QVariantList &row) const override { return !m_inner->matches(row); }

private:
    std::shared_ptr<const Node> m_inner;
};

bool holdsOrder(int order, const QString &op)
{
    if (op == QLatin1String("="))
        return order == 0;
    if (op == QLatin1String("<>"))
        return order != 0;
    if (op == QLatin1String("<"))
        return order < 0;
    if (op == QLatin1String(">"))
        return order > 0;
    if (op == QLatin1String("<="))
        return order <= 0;
    return order >= 0;
}

template<typename T>
int orderOf(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    const QString text = value.toString().trimmed();
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : ReportRequest::readDate(text);
}

// One field compared with one value.
class Comparison : public Node
{
public:
    Comparison(int field, QString op, ConditionToken value, RowCondition::FieldText fieldText)
        : m_field(field)
        , m_op(std::move(op))
        , m_kind(value.kind)
        , m_text(value.text)
        , m_fieldText(std::move(fieldText))
    {
        if (m_kind == ConditionToken::Kind::Number)
            m_number = Money::fromDouble(value.text.toDouble());
        else if (m_kind == ConditionToken::Kind::Date)
            m_date = dateOf(value.text);
        else if (m_kind == ConditionToken::Kind::Time)
            m_time = ReportRequest::readTime(value.text);
    }

    bool matches(const QVariantList &row) const override
    {
        const QVariant value = row.value(m_field);
        if (value.isNull())
            return false;
        switch (m_kind) {
        case ConditionToken::Kind::Number: {
            bool isNumber = false;
            const double number = value.toString().trimmed().toDouble(&isNumber);
            return isNumber && holdsOrder(orderOf(Money::fromDouble(number), m_number), m_op);
        }
        case ConditionToken::Kind::Date: {
            const QDate date = dateOf(value);
            return date.isValid() && holdsOrder(orderOf(date, m_date), m_op);
        }
        case ConditionToken::Kind::Time: {
            const QTime time = ReportRequest::readTime(value.toString());
            return time.isValid() && holdsOrder(orderOf(time, m_time), m_op);
        }
        default:
            break;
        }
        const int order = m_fieldText(m_field, value).compare(m_text, Qt::CaseInsensitive);
        return holdsOrder(order < 0 ? -1 : (order > 0 ? 1 : 0), m_op);
    }

private:
    int m_field;
    QString m_op;
    ConditionToken::Kind m_kind;
    QString m_text;
    RowCondition::FieldText m_fieldText;
    Money m_number;
    QDate m_date;
    QTime m_time;
};

class Like : public Node
{
public:
    Like(int field, const QString &pattern, bool negated, RowCondition::FieldText fieldText)
        : m_field(field)
        , m_negated(negated)
        , m_fieldText(std::move(fieldText))
    {
        QString expression;
        for (const QChar c : pattern) {
            if (c == u'*')
                expression += QStringLiteral(".*");
            else if (c == u'?')
                expression += u'.';
            else
                expression += QRegularExpression::escape(QString(c));
        }
        m_pattern.setPattern(QRegularExpression::anchoredPattern(expression));
        m_pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    }
    bool matches(const QVariantList &row) const override
    {
        // Nothing is neither like nor unlike a pattern.
        const QVariant value = row.value(m_field);
        return !value.isNull()
               && m_pattern.match(m_fieldText(m_field, value)).hasMatch() != m_negated;
    }

private:
    int m_field;
    bool m_negated;
    RowCondition::FieldText m_fieldText;
    QRegularExpression m_pattern;
};

class IsNull : public Node
{
public:
    explicit IsNull(int field)
        : m_field(field)
    {}
    bool matches(const QVariantList &row) const override
    {
        const QVariant value = row.value(m_field);
        return value.isNull() || value.toString().trimmed().isEmpty();
    }

private:
    int m_field;
};

class Parser
{
public:
    Parser(QList<ConditionToken> tokens, QStringList fieldNames, RowCondition::FieldText fieldText)
        : m_tokens(std::move(tokens))
        , m_fieldNames(std::move(fieldNames))
        , m_fieldText(std::move(fieldText))
    {}

    std::shared_ptr<const Node> parse()
    {
        if (current().kind == ConditionToken::Kind::End)
            throw ConditionError(QStringLiteral("The condition is empty."));
        std::shared_ptr<const Node> condition = either();
        if (current().kind != ConditionToken::Kind::End)
            throw ConditionError(QStringLiteral("\"%1\" is not understood here: join conditions "
                                                "with and or or.")
                                     .arg(current().text));
        return condition;
    }

private:
    const ConditionToken &current() const { return m_tokens.at(m_at); }
    ConditionToken take() { return m_tokens.at(m_at++); }
    bool isWord(const char *word) const
    {
        return current().kind == ConditionToken::Kind::Word
               && current().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<const Node> either()
    {
        std::shared_ptr<const Node> left = both();
        while (isWord("or")) {
            take();
            left = std::make_shared<Either>(left, both(), false);
        }
        return left;
    }

    std::shared_ptr<const Node> both()
    {
        std::shared_ptr<const Node> left = factor();
        while (isWord("and")) {
            take();
            left = std::make_shared<Either>(left, factor(), true);
        }
        return left;
    }

    std::shared_ptr<const Node> factor()
    {
        if (isWord("not")) {
            take();
            return std::make_shared<Not>(factor());
        }
        if (current().kind == ConditionToken::Kind::Open) {
            take();
            std::shared_ptr<const Node> inner = either();
            if (current().kind != ConditionToken::Kind::Close)
                throw ConditionError(QStringLiteral("A bracket is opened and not closed."));
            take();
            return inner;
        }
        return comparison();
    }

    int field()
    {
        if (current().kind != ConditionToken::Kind::Word)
            throw ConditionError(
                QStringLiteral("A column name is needed where \"%1\" stands.").arg(current().text));
        const QString name = take().text;
        for (int index = 0; index < m_fieldNames.size(); ++index) {
            if (m_fieldNames[index].compare(name, Qt::CaseInsensitive) == 0)
                return index;
        }
        throw ConditionError(QStringLiteral("There is no column \"%1\" in these rows; the columns "
                                            "are %2.")
                                 .arg(name, m_fieldNames.join(QStringLiteral(", "))));
    }

    std::shared_ptr<const Node> comparison()
    {
        const int index = field();
        if (isWord("is")) {
            take();
            const bool negated = isWord("not");
            if (negated)
                take();
            if (!isWord("null"))
                throw ConditionError(QStringLiteral("\"is\" is followed by null or not null."));
            take();
            std::shared_ptr<const Node> node = std::make_shared<IsNull>(index);
            return negated ? std::make_shared<Not>(node) : node;
        }
        const bool negated = isWord("not");
        if (negated)
            take();
        if (isWord("like")) {
            take();
            if (current().kind != ConditionToken::Kind::Text)
                throw ConditionError(QStringLiteral("like needs a pattern in quotes, for example "
                                                    "like 'Sh*' (* any characters, ? one)."));
            return std::make_shared<Like>(index, take().text, negated, m_fieldText);
        }
        if (negated || current().kind != ConditionToken::Kind::Operator)
            throw ConditionError(QStringLiteral("A comparison is needed after the column name: "
                                                "=, <>, <, >, <=, >= or like."));
        const QString op = take().text;
        return std::make_shared<Comparison>(index, op, value(op), m_fieldText);
    }

    ConditionToken value(const QString &op)
    {
        const ConditionToken token = current();
        switch (token.kind) {
        case ConditionToken::Kind::Number:
        case ConditionToken::Kind::Text:
            return take();
        case ConditionToken::Kind::Date:
            if (!dateOf(token.text).isValid())
                throw ConditionError(QStringLiteral("\"%1\" is not a date: write it as dd/mm/yyyy, "
                                                    "for example 05/03/2024.")
                                         .arg(token.text));
            return take();
        case ConditionToken::Kind::Time:
            if (!ReportRequest::readTime(token.text).isValid())
                throw ConditionError(QStringLiteral("\"%1\" is not a time: write it as hh:mm or "
                                                    "hh:mm:ss.")
                                         .arg(token.text));
            return take();
        default:
            break;
        }
        throw ConditionError(
            QStringLiteral("A value is needed after \"%1\": %2.").arg(op, ValueHelp));
    }

    QList<ConditionToken> m_tokens;
    QStringList m_fieldNames;
    RowCondition::FieldText m_fieldText;
    int m_at = 0;
};

bool isWord(const ConditionToken &token, const char *word)
{
    return token.kind == ConditionToken::Kind::Word
           && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

QString RowCondition::onColumn(const QString &typed, const QString &columnName)
{
    QList<ConditionToken> tokens;
    try {
        tokens = conditionTokens(typed);
    } catch (const ConditionError &) {
        return typed; // parse() says what is wrong with it, as typed
    }
    const ConditionToken &first = tokens.constFirst();
    const bool afterName = first.kind == ConditionToken::Kind::Operator || isWord(first, "like")
                           || isWord(first, "is")
                           || (isWord(first, "not") && tokens.size() > 1
                               && isWord(tokens.at(1), "like"));
    return afterName ? columnName + u' ' + typed : typed;
}

std::shared_ptr<const RowCondition> RowCondition::parse(const QString &text,
                                                        const QStringList &fieldNames,
                                                        FieldText fieldText)
{
    if (!fieldText)
        fieldText = [](int, const QVariant &value) { return plainText(value); };
    try {
        return Parser(conditionTokens(text), fieldNames, std::move(fieldText)).parse();
    } catch (const ConditionError &error) {
        throw ConditionError(QStringLiteral("The condition \"%1\" is not understood. %2")
                                 .arg(text.simplified(), error.message()));
    }
}

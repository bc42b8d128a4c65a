#include "RowCondition.h"

#include "Money.h"
#include "ReportColumn.h"
#include "ReportRequest.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

struct Token
{
    enum class Kind { Word, Number, Date, Time, Text, Operator, Open, Close, End };
    Kind kind = Kind::End;
    QString text;
    int position = 0;
};

const QString ValueHelp = QStringLiteral("a number, a date such as 05/03/2024, a time such as "
                                         "19:30 or a text in quotes such as 'Cash'");

class Lexer
{
public:
    Lexer(const QString &text)
        : m_text(text)
    {}

    QList<Token> tokens()
    {
        QList<Token> list;
        for (;;) {
            skipBlanks();
            if (m_at >= m_text.size()) {
                list.append({Token::Kind::End, QString(), int(m_at)});
                return list;
            }
            list.append(next());
        }
    }

private:
    QChar peek(qsizetype ahead = 0) const
    {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar();
    }
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    Token next()
    {
        const int start = int(m_at);
        const QChar c = peek();
        if (c == u'(' || c == u')') {
            ++m_at;
            return {c == u'(' ? Token::Kind::Open : Token::Kind::Close, QString(c), start};
        }
        if (c == u'\'' || c == u'"')
            return quoted(c, start);
        if (c == u'[')
            return bracketed(start);
        if (c == u'#')
            return hashDate(start);
        if (c == u'<' || c == u'>' || c == u'=' || c == u'!')
            return comparison(start);
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && peek(1).isDigit()))
            return numberOrDate(start);
        if (c.isLetter() || c == u'_')
            return word(start);
        if (c == u'*' || c == u'?')
            throw ConditionError(
                QStringLiteral("The wildcards * and ? belong in a pattern in quotes: "
                               "like needs a pattern in quotes, for example "
                               "like 'Sh*'."));
        throw ConditionError(QStringLiteral("\"%1\" is not understood here.").arg(c));
    }

    Token quoted(QChar quote, int start)
    {
        QString text;
        ++m_at;
        while (m_at < m_text.size()) {
            if (m_text[m_at] == quote) {
                // A doubled quote stands for the quote itself.
                if (peek(1) == quote) {
                    text += quote;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return {Token::Kind::Text, text, start};
            }
            text += m_text[m_at++];
        }
        throw ConditionError(
            QStringLiteral("The text that starts with %1 has no closing %1.").arg(quote));
    }

    Token bracketed(int start)
    {
        const qsizetype end = m_text.indexOf(u']', m_at);
        if (end < 0)
            throw ConditionError(QStringLiteral("The name that starts with [ has no closing ]."));
        const QString name = m_text.mid(m_at + 1, end - m_at - 1).trimmed();
        m_at = end + 1;
        return {Token::Kind::Word, name, start};
    }

    Token hashDate(int start)
    {
        const qsizetype end = m_text.indexOf(u'#', m_at + 1);
        if (end < 0)
            throw ConditionError(QStringLiteral("The date that starts with # has no closing #."));
        const QString date = m_text.mid(m_at + 1, end - m_at - 1).trimmed();
        m_at = end + 1;
        return {Token::Kind::Date, date, start};
    }

    Token comparison(int start)
    {
        QString op(m_text[m_at++]);
        if ((op == u'<' && (peek() == u'>' || peek() == u'=')) || (op == u'>' && peek() == u'=')
            || (op == u'!' && peek() == u'=')) {
            op += m_text[m_at++];
        }
        if (op == QLatin1String("!"))
            throw ConditionError(QStringLiteral("\"!\" is not understood here: write <> for "
                                                "\"is not\"."));
        if (op == QLatin1String("!="))
            op = QStringLiteral("<>");
        return {Token::Kind::Operator, op, start};
    }

    Token numberOrDate(int start)
    {
        qsizetype end = m_at + 1;
        while (end < m_text.size()
               && (m_text[end].isDigit() || m_text[end] == u'.' || m_text[end] == u'/'
                   || m_text[end] == u':' || (m_text[end] == u'-' && end > m_at))) {
            ++end;
        }
        const QString text = m_text.mid(m_at, end - m_at);
        m_at = end;
        if (text.contains(u'/') || text.indexOf(u'-', 1) > 0)
            return {Token::Kind::Date, text, start};
        if (text.contains(u':'))
            return {Token::Kind::Time, text, start};
        bool isNumber = false;
        text.toDouble(&isNumber);
        if (!isNumber)
            throw ConditionError(QStringLiteral("\"%1\" is not a number.").arg(text));
        return {Token::Kind::Number, text, start};
    }

    Token word(int start)
    {
        qsizetype end = m_at;
        while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            ++end;
        const QString text = m_text.mid(m_at, end - m_at);
        m_at = end;
        return {Token::Kind::Word, text, start};
    }

    QString m_text;
    qsizetype m_at = 0;
};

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
    Comparison(int field, QString op, Token value, RowCondition::FieldText fieldText)
        : m_field(field)
        , m_op(std::move(op))
        , m_kind(value.kind)
        , m_text(value.text)
        , m_fieldText(std::move(fieldText))
    {
        if (m_kind == Token::Kind::Number)
            m_number = Money::fromDouble(value.text.toDouble());
        else if (m_kind == Token::Kind::Date)
            m_date = dateOf(value.text);
        else if (m_kind == Token::Kind::Time)
            m_time = ReportRequest::readTime(value.text);
    }

    bool matches(const QVariantList &row) const override
    {
        const QVariant value = row.value(m_field);
        if (value.isNull())
            return false;
        switch (m_kind) {
        case Token::Kind::Number: {
            bool isNumber = false;
            const double number = value.toString().trimmed().toDouble(&isNumber);
            return isNumber && holdsOrder(orderOf(Money::fromDouble(number), m_number), m_op);
        }
        case Token::Kind::Date: {
            const QDate date = dateOf(value);
            return date.isValid() && holdsOrder(orderOf(date, m_date), m_op);
        }
        case Token::Kind::Time: {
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
    Token::Kind m_kind;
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
    Parser(QList<Token> tokens, QStringList fieldNames, RowCondition::FieldText fieldText)
        : m_tokens(std::move(tokens))
        , m_fieldNames(std::move(fieldNames))
        , m_fieldText(std::move(fieldText))
    {}

    std::shared_ptr<const Node> parse()
    {
        if (current().kind == Token::Kind::End)
            throw ConditionError(QStringLiteral("The condition is empty."));
        std::shared_ptr<const Node> condition = either();
        if (current().kind != Token::Kind::End)
            throw ConditionError(QStringLiteral("\"%1\" is not understood here: join conditions "
                                                "with and or or.")
                                     .arg(current().text));
        return condition;
    }

private:
    const Token &current() const { return m_tokens.at(m_at); }
    Token take() { return m_tokens.at(m_at++); }
    bool isWord(const char *word) const
    {
        return current().kind == Token::Kind::Word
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
        if (current().kind == Token::Kind::Open) {
            take();
            std::shared_ptr<const Node> inner = either();
            if (current().kind != Token::Kind::Close)
                throw ConditionError(QStringLiteral("A bracket is opened and not closed."));
            take();
            return inner;
        }
        return comparison();
    }

    int field()
    {
        if (current().kind != Token::Kind::Word)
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
            if (current().kind != Token::Kind::Text)
                throw ConditionError(QStringLiteral("like needs a pattern in quotes, for example "
                                                    "like 'Sh*' (* any characters, ? one)."));
            return std::make_shared<Like>(index, take().text, negated, m_fieldText);
        }
        if (negated || current().kind != Token::Kind::Operator)
            throw ConditionError(QStringLiteral("A comparison is needed after the column name: "
                                                "=, <>, <, >, <=, >= or like."));
        const QString op = take().text;
        return std::make_shared<Comparison>(index, op, value(op), m_fieldText);
    }

    Token value(const QString &op)
    {
        const Token token = current();
        switch (token.kind) {
        case Token::Kind::Number:
        case Token::Kind::Text:
            return take();
        case Token::Kind::Date:
            if (!dateOf(token.text).isValid())
                throw ConditionError(QStringLiteral("\"%1\" is not a date: write it as dd/mm/yyyy, "
                                                    "for example 05/03/2024.")
                                         .arg(token.text));
            return take();
        case Token::Kind::Time:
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

    QList<Token> m_tokens;
    QStringList m_fieldNames;
    RowCondition::FieldText m_fieldText;
    int m_at = 0;
};

} // namespace

std::shared_ptr<const RowCondition> RowCondition::parse(const QString &text,
                                                        const QStringList &fieldNames,
                                                        FieldText fieldText)
{
    if (!fieldText)
        fieldText = [](int, const QVariant &value) { return plainText(value); };
    try {
        return Parser(Lexer(text).tokens(), fieldNames, std::move(fieldText)).parse();
    } catch (const ConditionError &error) {
        throw ConditionError(QStringLiteral("The condition \"%1\" is not understood. %2")
                                 .arg(text.simplified(), error.message()));
    }
}

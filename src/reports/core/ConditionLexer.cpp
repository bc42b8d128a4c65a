#include "ConditionLexer.h"

#include "RowCondition.h"

namespace {

class Lexer
{
public:
    explicit Lexer(const QString &text)
        : m_text(text)
    {}

    QList<ConditionToken> tokens()
    {
        QList<ConditionToken> list;
        for (;;) {
            skipBlanks();
            if (m_at >= m_text.size()) {
                list.append({ConditionToken::Kind::End, QString(), int(m_at)});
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

    ConditionToken next()
    {
        const int start = int(m_at);
        const QChar c = peek();
        if (c == u'(' || c == u')') {
            ++m_at;
            return {c == u'(' ? ConditionToken::Kind::Open : ConditionToken::Kind::Close,
                    QString(c),
                    start};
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

    ConditionToken quoted(QChar quote, int start)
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
                return {ConditionToken::Kind::Text, text, start};
            }
            text += m_text[m_at++];
        }
        throw ConditionError(
            QStringLiteral("The text that starts with %1 has no closing %1.").arg(quote));
    }

    ConditionToken bracketed(int start)
    {
        const qsizetype end = m_text.indexOf(u']', m_at);
        if (end < 0)
            throw ConditionError(QStringLiteral("The name that starts with [ has no closing ]."));
        const QString name = m_text.mid(m_at + 1, end - m_at - 1).trimmed();
        m_at = end + 1;
        return {ConditionToken::Kind::Word, name, start};
    }

    ConditionToken hashDate(int start)
    {
        const qsizetype end = m_text.indexOf(u'#', m_at + 1);
        if (end < 0)
            throw ConditionError(QStringLiteral("The date that starts with # has no closing #."));
        const QString date = m_text.mid(m_at + 1, end - m_at - 1).trimmed();
        m_at = end + 1;
        return {ConditionToken::Kind::Date, date, start};
    }

    ConditionToken comparison(int start)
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
        return {ConditionToken::Kind::Operator, op, start};
    }

    ConditionToken numberOrDate(int start)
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
            return {ConditionToken::Kind::Date, text, start};
        if (text.contains(u':'))
            return {ConditionToken::Kind::Time, text, start};
        bool isNumber = false;
        text.toDouble(&isNumber);
        if (!isNumber)
            throw ConditionError(QStringLiteral("\"%1\" is not a number.").arg(text));
        return {ConditionToken::Kind::Number, text, start};
    }

    ConditionToken word(int start)
    {
        qsizetype end = m_at;
        while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            ++end;
        const QString text = m_text.mid(m_at, end - m_at);
        m_at = end;
        return {ConditionToken::Kind::Word, text, start};
    }

    QString m_text;
    qsizetype m_at = 0;
};

} // namespace

QList<ConditionToken> conditionTokens(const QString &text)
{
    return Lexer(text).tokens();
}

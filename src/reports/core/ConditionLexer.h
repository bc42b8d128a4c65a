#pragma once

#include <QList>
#include <QString>

// One word of a condition typed over a preview's rows.
struct ConditionToken
{
    enum class Kind { Word, Number, Date, Time, Text, Operator, Open, Close, End };
    Kind kind = Kind::End;
    QString text;
    int position = 0;
};

// Cuts a typed condition into its words: names (bare or in [brackets]), numbers, dates (bare or
// between # signs), times, texts in quotes, comparisons and brackets. Throws ConditionError.
QList<ConditionToken> conditionTokens(const QString &text);

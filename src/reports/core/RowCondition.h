#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// A condition that does not parse, with a message that says what is wrong and how to write it.
class ConditionError
{
public:
    explicit ConditionError(QString message)
        : m_message(std::move(message))
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A condition typed by the user over the rows of a preview ("totamt > 100", "cuname like 'Sh*'
// and bdate >= 01/03/2024"), parsed and applied by the program itself: it never reaches SQL.
//
//   condition := term { OR term }          term := factor { AND factor }
//   factor    := NOT factor | ( condition ) | field operator value
//              | field [NOT] LIKE 'pattern' | field IS [NOT] NULL
//   operator  := = <> < > <= >=            pattern: * any characters, ? one character
//   value     := a number, a date (dd/mm/yyyy, yyyy-mm-dd or between # signs), a time
//                (hh:mm or hh:mm:ss), or a text in single or double quotes
//
// Field names are the rows' column names, without regard to case (in [brackets] when they hold
// blanks); words and texts compare without regard to case.
class RowCondition
{
public:
    // How a field's value reads as text, as the preview shows it.
    using FieldText = std::function<QString(int field, const QVariant &value)>;

    virtual ~RowCondition() = default;

    // Throws ConditionError.
    static std::shared_ptr<const RowCondition> parse(const QString &text,
                                                     const QStringList &fieldNames,
                                                     FieldText fieldText = {});

    // The condition typed with a column selected: the column's name goes in front only when the
    // text starts where that name would stand ("> 100", "like 'Sh*'", "not like 'A*'", "is
    // null"); a text that names its own columns ("cuname like 'Sh*'") is taken as typed.
    static QString onColumn(const QString &typed, const QString &columnName);

    virtual bool matches(const QVariantList &row) const = 0;
};

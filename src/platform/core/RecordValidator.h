#pragma once

#include "RecordColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class RecordCursor;

// The value a typed text stands for in a column, or why it cannot be stored there.
struct FieldInput
{
    QVariant value;
    QString error;     // empty when the text is acceptable
    bool keep = false; // the box does not change the stored value

    bool isValid() const { return error.isEmpty(); }
    static FieldInput accepted(const QVariant &value) { return {value, {}, false}; }
    static FieldInput refused(const QString &error) { return {{}, error, false}; }
    static FieldInput kept() { return {{}, {}, true}; }
};

// One field of the record as the user left it.
struct TypedField
{
    QString column;
    QString caption;                 // names the field in messages
    std::optional<FieldInput> input; // none: left as shown, the stored value stands
};

// Why a record is not written, and the column whose box is to be mended.
struct RecordRefusal
{
    QString message;
    QString column; // empty when no box is to blame
};

struct RecordCheck
{
    QList<std::pair<QString, QVariant>> changes; // column and value, in field order
    std::optional<RecordRefusal> refusal;

    bool isAccepted() const { return !refusal.has_value(); }
};

struct CodeProposal
{
    std::optional<qint64> code;
    QString refusal; // why none can be proposed
};

// The checks a record passes before it is written, apart from any screen: every typed text
// reads as a value of its column, the required columns hold something, a typed code is a whole
// number codes may take, and the unique column is not held by another row. Database failures
// (the uniqueness look-up) throw DbError.
class RecordValidator
{
public:
    // Codes were 16-bit numbers from the start, and other tables store them so.
    static constexpr qint64 highestCode = 32767;

    struct Rules
    {
        QString codeColumn;   // a whole number 0..32767, required; empty: none
        QString nameColumn;   // required
        QString uniqueColumn; // refused when another row holds it; empty: codeColumn
        QStringList required;
    };

    explicit RecordValidator(const Rules &rules = {});

    const Rules &rules() const { return m_rules; }
    void addRequired(const QString &column);

    // caption names the field in the message ("Rate must be a number ...").
    static FieldInput read(const RecordColumn &column, const QString &text, const QString &caption);
    // The same for a column of the cursor's record set; a column it lacks keeps its value.
    static FieldInput read(const RecordCursor &cursor,
                           const QString &column,
                           const QString &text,
                           const QString &caption);

    // The code Add proposes: one more than the highest code of the record set, 1 when empty.
    CodeProposal proposeCode(const RecordCursor &cursor, const QString &caption) const;

    // The changes the fields make to the cursor's current record, or the refusal.
    RecordCheck check(const RecordCursor &cursor, const QList<TypedField> &fields) const;

private:
    Rules m_rules;
};

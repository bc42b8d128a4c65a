/*
 * Turns the text of an entry box into a value of its column's kind, and vets a whole record before
 * it is written. read() picks a parser by column kind, and proposeCode() scans the record set for
 * the next code. check() runs the typed fields through parsing, required, code-range and
 * uniqueness tests in that order, and stops at the first refusal.
 */
#include "RecordValidator.h"

#include "RecordCursor.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Whitespace counts as nothing, so a name of only spaces is refused as missing, while a code of 0
// reads as "0" and passes.
bool isBlank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// The first format that yields a valid date wins: the column's own format, then day and month of
// one or two digits, then ISO order.
QDate typedDate(const QString &text)
{
    for (const QString &format :
         {RecordColumn::dateFormat(), QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// A cleared box stores null, not a default; an accepted date is stored as ISO text whatever way it
// was typed.
FieldInput readDate(const QString &trimmed, const QString &name)
{
    if (trimmed.isEmpty())
        return FieldInput::accepted(QVariant());
    const QDate date = typedDate(trimmed);
    if (!date.isValid())
        return FieldInput::refused(
            QStringLiteral("%1 must be a date typed as dd/mm/yyyy; \"%2\" is not a date.")
                .arg(name, trimmed));
    return FieldInput::accepted(date.toString(Qt::ISODate));
}

// A blank box takes the column's default. The pattern admits only a sign and digits, so "1.0" and
// "1 000" are refused; digits too many for 64 bits make toLongLong fail and are refused as well.
FieldInput readWhole(const RecordColumn &column, const QString &trimmed, const QString &name)
{
    if (trimmed.isEmpty())
        return FieldInput::accepted(column.defaultValue());
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    bool ok = false;
    const qint64 number = whole.match(trimmed).hasMatch() ? trimmed.toLongLong(&ok) : 0;
    if (!ok)
        return FieldInput::refused(
            QStringLiteral("%1 must be a whole number; \"%2\" is not one.").arg(name, trimmed));
    return FieldInput::accepted(number);
}

// The C locale makes the dot the decimal point whatever the user's locale; "5.", ".5" and "-3.25"
// pass, but "1e3" and grouping commas are refused.
FieldInput readNumber(const RecordColumn &column, const QString &trimmed, const QString &name)
{
    if (trimmed.isEmpty())
        return FieldInput::accepted(column.defaultValue());
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    bool ok = false;
    const double number = decimal.match(trimmed).hasMatch() ? QLocale::c().toDouble(trimmed, &ok)
                                                            : 0.0;
    if (!ok)
        return FieldInput::refused(
            QStringLiteral("%1 must be a number; \"%2\" is not one.").arg(name, trimmed));
    return FieldInput::accepted(number);
}

} // namespace

// Given only a code column, the validator therefore also refuses duplicate codes.
RecordValidator::RecordValidator(const Rules &rules)
    : m_rules(rules)
{
    if (m_rules.uniqueColumn.isEmpty())
        m_rules.uniqueColumn = m_rules.codeColumn;
}

void RecordValidator::addRequired(const QString &column)
{
    m_rules.required.append(column);
}

FieldInput RecordValidator::read(const RecordColumn &column,
                                 const QString &text,
                                 const QString &caption)
{
    const QString name = caption.isEmpty() ? column.name() : caption;
    const QString trimmed = text.trimmed();
    switch (column.kind()) {
    case RecordColumn::Kind::Text:
    case RecordColumn::Kind::Other:
        // Text is kept as typed, surrounding spaces included.
        return FieldInput::accepted(text);
    case RecordColumn::Kind::Date:
        return readDate(trimmed, name);
    case RecordColumn::Kind::Integer:
        return readWhole(column, trimmed, name);
    case RecordColumn::Kind::Real:
        return readNumber(column, trimmed, name);
    }
    return FieldInput::accepted(text);
}

FieldInput RecordValidator::read(const RecordCursor &cursor,
                                 const QString &column,
                                 const QString &text,
                                 const QString &caption)
{
    const int index = cursor.columnIndex(column);
    // A column the record set lacks yields kept(), which check() skips, so the stored value
    // stands.
    if (index < 0)
        return FieldInput::kept();
    return read(cursor.column(index), text, caption);
}

CodeProposal RecordValidator::proposeCode(const RecordCursor &cursor, const QString &caption) const
{
    const int column = cursor.columnIndex(m_rules.codeColumn);
    qint64 highest = 0;
    // With no code column the loop reads no row and 1 is proposed. Values that are not whole
    // numbers are skipped, and highest starts at 0, so codes 3, 7 and "x" propose 8.
    for (int row = 0; column >= 0 && row < cursor.recordCount(); ++row) {
        bool number = false;
        const qint64 code = cursor.value(row, column).toLongLong(&number);
        if (number)
            highest = std::max(highest, code);
    }
    // When highestCode is already in use, no code above it fits, so no proposal is made.
    if (highest >= highestCode)
        return {std::nullopt,
                QStringLiteral("%1 cannot go past %2: the highest %1 in use is %3, so no new code "
                               "can be proposed.")
                    .arg(caption)
                    .arg(highestCode)
                    .arg(highest)};
    return {highest + 1, {}};
}

RecordCheck RecordValidator::check(const RecordCursor &cursor, const QList<TypedField> &fields) const
{
    RecordCheck result;
    // Returns a copy of result with its changes cleared, so a refusal carries no partial changes.
    const auto refuse = [&result](const QString &message, const QString &column) {
        result.changes.clear();
        result.refusal = RecordRefusal{message, column};
        return result;
    };
    QHash<QString, QVariant> byColumn;
    QHash<QString, QString> captions;
    for (const TypedField &field : fields) {
        // Captions are keyed in lower case so that look-ups ignore case; fields without input
        // still lend their caption.
        captions.insert(field.column.toLower(), field.caption);
        if (!field.input)
            continue;
        if (!field.input->isValid())
            return refuse(field.input->error, field.column);
        // Only typed values enter byColumn, so the code and uniqueness tests below judge only
        // fields the user changed.
        if (field.input->keep)
            continue;
        result.changes.append({field.column, field.input->value});
        byColumn.insert(field.column.toLower(), field.input->value);
    }
    const auto captionOf = [&captions](const QString &column) {
        const QString caption = captions.value(column.toLower());
        return caption.isEmpty() ? column : caption;
    };
    // A typed value overrides the current record's value, so a required box cleared by the user is
    // judged blank even though the record still holds something.
    const auto valueOf = [&](const QString &column) {
        const auto found = byColumn.constFind(column.toLower());
        return found != byColumn.constEnd() ? *found : cursor.value(column);
    };
    const QStringList required = m_rules.required
                                 + QStringList{m_rules.codeColumn, m_rules.nameColumn};
    // Empty names are skipped, so a validator without a code or name column does not demand one.
    for (const QString &column : required) {
        if (!column.isEmpty() && isBlank(valueOf(column)))
            return refuse(QStringLiteral("Please enter the %1.").arg(captionOf(column)), column);
    }
    const QString code = m_rules.codeColumn.toLower();
    if (!code.isEmpty() && byColumn.contains(code)) {
        const qint64 value = byColumn.value(code).toLongLong();
        if (value < 0 || value > highestCode)
            return refuse(QStringLiteral("%1 must be a whole number from 0 to %2.")
                              .arg(captionOf(code))
                              .arg(highestCode),
                          m_rules.codeColumn);
    }
    const QString unique = m_rules.uniqueColumn.toLower();
    // isTaken reaches the database, so it runs last, and only for a typed unique column.
    if (!unique.isEmpty() && byColumn.contains(unique)
        && cursor.isTaken(m_rules.uniqueColumn, byColumn.value(unique)))
        return refuse(QStringLiteral("%1 %2 is already in use; please choose another.")
                          .arg(captionOf(unique), byColumn.value(unique).toString()),
                      m_rules.uniqueColumn);
    return result;
}

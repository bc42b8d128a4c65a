/*
 * Builds a RecordColumn from a column's declared type and default text. The kind follows SQLite's
 * type-affinity tests, with DATE checked first. The size is the first number in parentheses. The
 * default is parsed into a typed QVariant that depends on the kind. maxLength and displayText then
 * use the kind to limit a box and to format its value, turning ISO date text into dd/MM/yyyy.
 */
#include "RecordColumn.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

// SQLite's own rules for a declared type, with DATE first: dates are text of ours.
RecordColumn::Kind kindOf(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    // The order of the tests decides overlapping names: "DATETIME" is a Date because it starts
    // with DATE, and "BIGINT" is an Integer before any other test can claim it.
    if (type.startsWith(QLatin1String("DATE")))
        return RecordColumn::Kind::Date;
    if (type.contains(QLatin1String("INT")))
        return RecordColumn::Kind::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT")))
        return RecordColumn::Kind::Text;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
        || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUM"))
        || type.contains(QLatin1String("DEC")))
        return RecordColumn::Kind::Real;
    // An empty declared type, which the cursor passes for a column not found in the table, ends
    // here.
    return RecordColumn::Kind::Other;
}

int sizeOf(const QString &declaredType)
{
    // Only the first number counts: "VARCHAR(50)" gives 50, "DECIMAL(10,2)" gives 10, and a type
    // without parentheses gives 0.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QVariant defaultOf(const QString &defaultText, RecordColumn::Kind kind)
{
    QString text = defaultText.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // A quoted default is unquoted and its doubled quotes are undone, so 'it''s' becomes it's.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    // An Integer column tries a whole number first, so "0" is stored as a qint64 rather than a
    // double.
    if (kind == RecordColumn::Kind::Integer) {
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
    }
    // The C locale reads a period as the decimal point; a default that is no number at all, such
    // as an expression, stays as text.
    const double number = QLocale::c().toDouble(text, &ok);
    return ok ? QVariant(number) : QVariant(text);
}

} // namespace

RecordColumn::RecordColumn(const QString &name,
                           const QString &declaredType,
                           const QString &defaultText)
    : m_name(name)
    , m_declaredType(declaredType)
    , m_kind(kindOf(declaredType))
    , m_size(sizeOf(declaredType))
    , m_default(defaultOf(defaultText, m_kind))
{}

int RecordColumn::maxLength() const
{
    // A date box takes the typed form dd/mm/yyyy.
    if (isDate())
        return 10;
    return m_kind == Kind::Text ? m_size : 0;
}

QString RecordColumn::displayText(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    if (isDate()) {
        // left(10) keeps only the yyyy-MM-dd part when a time follows it; text that is not a valid
        // date is shown as stored.
        const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? date.toString(dateFormat()) : value.toString();
    }
    // Strings are left out so that text typed into a number column is shown as typed; 15
    // significant digits hide binary noise such as 0.30000000000000004.
    if (m_kind == Kind::Real && value.canConvert<double>() && value.typeId() != QMetaType::QString)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

#include "RecordColumn.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

// SQLite's own rules for a declared type, with DATE first: dates are text of ours.
RecordColumn::Kind kindOf(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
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
    return RecordColumn::Kind::Other;
}

int sizeOf(const QString &declaredType)
{
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QVariant defaultOf(const QString &defaultText, RecordColumn::Kind kind)
{
    QString text = defaultText.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    if (kind == RecordColumn::Kind::Integer) {
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
    }
    const double number = QLocale::c().toDouble(text, &ok);
    return ok ? QVariant(number) : QVariant(text);
}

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
        const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? date.toString(dateFormat()) : value.toString();
    }
    if (m_kind == Kind::Real && value.canConvert<double>() && value.typeId() != QMetaType::QString)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

FieldInput readFieldText(const RecordColumn &column, const QString &text, const QString &caption)
{
    const QString name = caption.isEmpty() ? column.name() : caption;
    const QString trimmed = text.trimmed();
    switch (column.kind()) {
    case RecordColumn::Kind::Text:
    case RecordColumn::Kind::Other:
        return FieldInput::accepted(text);
    case RecordColumn::Kind::Date: {
        if (trimmed.isEmpty())
            return FieldInput::accepted(QVariant());
        const QDate date = typedDate(trimmed);
        if (!date.isValid())
            return FieldInput::refused(
                QStringLiteral("%1 must be a date typed as dd/mm/yyyy; \"%2\" is not a date.")
                    .arg(name, trimmed));
        return FieldInput::accepted(date.toString(Qt::ISODate));
    }
    case RecordColumn::Kind::Integer: {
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
    case RecordColumn::Kind::Real: {
        if (trimmed.isEmpty())
            return FieldInput::accepted(column.defaultValue());
        static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        bool ok = false;
        const double number = decimal.match(trimmed).hasMatch()
                                  ? QLocale::c().toDouble(trimmed, &ok)
                                  : 0.0;
        if (!ok)
            return FieldInput::refused(
                QStringLiteral("%1 must be a number; \"%2\" is not one.").arg(name, trimmed));
        return FieldInput::accepted(number);
    }
    }
    return FieldInput::accepted(text);
}

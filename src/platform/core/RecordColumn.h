#pragma once

#include <QString>
#include <QVariant>

// What the program knows of one column of a screen's record set: its declared type and size
// (from the table's own definition), and how a box shows and reads its value. Dates are kept as
// ISO text and shown the way a person types them.
class RecordColumn
{
public:
    enum class Kind { Text, Integer, Real, Date, Other };

    RecordColumn() = default;
    // name, declared type ("VARCHAR(50)", "INT", "DATE"...) and the column's default value as
    // the table definition writes it ("0", "'x'", empty for none).
    RecordColumn(const QString &name, const QString &declaredType, const QString &defaultText);

    QString name() const { return m_name; }
    QString declaredType() const { return m_declaredType; }
    Kind kind() const { return m_kind; }
    bool isDate() const { return m_kind == Kind::Date; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Real; }
    // The size in the declaration (VARCHAR(50) -> 50); 0 when none is declared.
    int declaredSize() const { return m_size; }
    // How many characters a box bound to the column accepts; 0 for no limit.
    int maxLength() const;
    // The default of the table definition, which an emptied number box stores.
    QVariant defaultValue() const { return m_default; }

    QString displayText(const QVariant &value) const;

    static QString dateFormat() { return QStringLiteral("dd/MM/yyyy"); }

private:
    QString m_name;
    QString m_declaredType;
    Kind m_kind = Kind::Other;
    int m_size = 0;
    QVariant m_default;
};

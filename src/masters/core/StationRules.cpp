/*
 * Checks a station's printer and paper width, returning empty text for a value that passes and a
 * message naming the field otherwise.
 */
#include "StationRules.h"

#include "PrinterAddress.h"

namespace StationRules {

QString printerRefusal(const QString &printer)
{
    if (printer.trimmed().isEmpty())
        return QString();
    QString refusal;
    // Only PrinterAddress::parse judges the address; when it fails, its refusal text is prefixed
    // with the field name.
    if (PrinterAddress::parse(printer, &refusal))
        return QString();
    return QStringLiteral("Printer: %1").arg(refusal);
}

QString paperRefusal(const QVariant &paper)
{
    bool number = false;
    // A value that does not convert to a whole number fails, as does any number other than 58 or
    // 80. For example, "80mm", "80.5" and 76 are all refused.
    const qint64 width = paper.toLongLong(&number);
    if (number && (width == 58 || width == 80))
        return QString();
    return QStringLiteral("Paper (mm): type 58 or 80, the width of the printer's paper roll in "
                          "millimetres; \"%1\" is neither.")
        .arg(paper.toString());
}

} // namespace StationRules

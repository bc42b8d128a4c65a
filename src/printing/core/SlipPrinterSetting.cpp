#include "SlipPrinterSetting.h"

#include "CounterPrintingKeys.h"
#include "Numbers.h"
#include "Settings.h"

#include <QRegularExpression>

SlipPrinterSetting SlipPrinterSetting::load()
{
    SlipPrinterSetting setting;
    setting.printer = ReadIniValue(CounterPrintingKeys::SlipPrinter).trimmed();
    // A width no receipt printer has would lay every line out wrongly: the usual one instead.
    setting.columns = columnCount(ReadIniValue(CounterPrintingKeys::SlipColumns))
                          .value_or(DefaultColumns);
    setting.openDrawer = Numbers::leadingWhole(ReadIniValue(CounterPrintingKeys::OpenDrawer)) != 0;
    return setting;
}

std::optional<PrinterAddress> SlipPrinterSetting::address(QString *refusal) const
{
    return PrinterAddress::parse(printer, refusal);
}

bool SlipPrinterSetting::isColumnCount(int columns)
{
    return columns == 32 || columns == 42 || columns == 48;
}

std::optional<int> SlipPrinterSetting::columnCount(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch() || !isColumnCount(trimmed.toInt()))
        return std::nullopt;
    return trimmed.toInt();
}

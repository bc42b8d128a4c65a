#include "SystemParameters.h"

#include "BillingKeys.h"
#include "CounterPrintingKeys.h"
#include "EmailKeys.h"
#include "KitchenKeys.h"
#include "Numbers.h"
#include "Settings.h"
#include "SlipPrinterSetting.h"

namespace {

int wholeNumber(const SettingKey &key)
{
    return int(Numbers::leadingWhole(ReadIniValue(key)));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SystemParameters SystemParameters::load()
{
    SystemParameters parameters;
    parameters.tax = ReadIniValue(BillingKeys::TaxRate);
    parameters.perPerson = ReadIniValue(BillingKeys::PerPerson);
    parameters.emailFormat = wholeNumber(EmailKeys::Format);
    parameters.billOutput = wholeNumber(CounterPrintingKeys::Output);
    parameters.taxOnAllItems = wholeNumber(BillingKeys::TaxOnAllItems) != 0;
    parameters.refError = wholeNumber(BillingKeys::RefError) != 0;
    const SlipPrinterSetting slips = SlipPrinterSetting::load();
    parameters.slipPrinter = slips.printer;
    parameters.slipColumns = slips.columns;
    parameters.openDrawer = slips.openDrawer;
    parameters.sendToKitchenOnUpdate = wholeNumber(KitchenKeys::SendOnUpdate) == 1;
    return parameters;
}

QString SystemParameters::refusal() const
{
    SlipPrinterSetting slips;
    slips.printer = slipPrinter.trimmed();
    QString why;
    if (!slips.isSet() || slips.address(&why))
        return QString();
    return QStringLiteral("Receipt Printer: %1").arg(why);
}

void SystemParameters::save() const
{
    WriteIniValue(BillingKeys::TaxRate, tax.trimmed());
    WriteIniValue(BillingKeys::PerPerson, perPerson.trimmed());
    WriteIniValue(EmailKeys::Format, QString::number(emailFormat));
    WriteIniValue(CounterPrintingKeys::Output, QString::number(billOutput));
    WriteIniValue(BillingKeys::TaxOnAllItems, flag(taxOnAllItems));
    WriteIniValue(BillingKeys::RefError, flag(refError));
    WriteIniValue(CounterPrintingKeys::SlipPrinter, slipPrinter.trimmed());
    WriteIniValue(CounterPrintingKeys::SlipColumns,
                  QString::number(SlipPrinterSetting::isColumnCount(slipColumns)
                                      ? slipColumns
                                      : SlipPrinterSetting::DefaultColumns));
    WriteIniValue(CounterPrintingKeys::OpenDrawer, flag(openDrawer));
    WriteIniValue(KitchenKeys::SendOnUpdate, flag(sendToKitchenOnUpdate));
}

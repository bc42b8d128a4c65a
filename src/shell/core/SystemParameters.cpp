#include "SystemParameters.h"

#include "DatabaseKeys.h"
#include "Numbers.h"
#include "Settings.h"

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
    parameters.tax = ReadIniValue(DatabaseKeys::TaxRate);
    parameters.perPerson = ReadIniValue(DatabaseKeys::PerPerson);
    parameters.emailFormat = wholeNumber(DatabaseKeys::EmailFormat);
    parameters.billOutput = wholeNumber(DatabaseKeys::Output);
    parameters.taxOnAllItems = wholeNumber(DatabaseKeys::TaxOnAllItems) != 0;
    parameters.refError = wholeNumber(DatabaseKeys::RefError) != 0;
    return parameters;
}

void SystemParameters::save() const
{
    WriteIniValue(DatabaseKeys::TaxRate, tax.trimmed());
    WriteIniValue(DatabaseKeys::PerPerson, perPerson.trimmed());
    WriteIniValue(DatabaseKeys::EmailFormat, QString::number(emailFormat));
    WriteIniValue(DatabaseKeys::Output, QString::number(billOutput));
    WriteIniValue(DatabaseKeys::TaxOnAllItems, flag(taxOnAllItems));
    WriteIniValue(DatabaseKeys::RefError, flag(refError));
}

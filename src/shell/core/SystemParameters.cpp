#include "SystemParameters.h"

#include "Numbers.h"
#include "Settings.h"

namespace {

const QString section = QStringLiteral("Database");

QString read(const char *key)
{
    return ReadIniValue(section, QLatin1String(key));
}

void write(const char *key, const QString &value)
{
    WriteIniValue(section, QLatin1String(key), value);
}

int wholeNumber(const char *key)
{
    return int(Numbers::leadingWhole(read(key)));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SystemParameters SystemParameters::load()
{
    SystemParameters parameters;
    parameters.tax = read("STax");
    parameters.perPerson = read("PerPerson");
    parameters.emailFormat = wholeNumber("Eformat");
    parameters.billOutput = wholeNumber("Output");
    parameters.taxOnAllItems = wholeNumber("TaxOnAllItems") != 0;
    parameters.refError = wholeNumber("RefError") != 0;
    return parameters;
}

void SystemParameters::save() const
{
    write("STax", tax.trimmed());
    write("PerPerson", perPerson.trimmed());
    write("Eformat", QString::number(emailFormat));
    write("Output", QString::number(billOutput));
    write("TaxOnAllItems", flag(taxOnAllItems));
    write("RefError", flag(refError));
}

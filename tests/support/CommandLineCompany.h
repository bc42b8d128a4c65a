#pragma once

#include "TestFolder.h"

#include <QSqlDatabase>
#include <QString>

// A test's data file as the company "Hotel Blue Lotus" of a company directory in the test's
// folder, as the program leaves it after its first logons, for the command-line tools: the
// super user ORVAN and a clerk CLERK whose rights reach only Daily Sale, both with the
// password "secret", which ORVAN_PASSWORD holds while the object lives.
class CommandLineCompany
{
public:
    CommandLineCompany(const TestFolder &folder,
                       const QSqlDatabase &db,
                       const QString &dataFileName,
                       int year);
    ~CommandLineCompany();
};

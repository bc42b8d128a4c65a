#include "DataFileRecovery.h"

#include "CompanyDirectory.h"
#include "Dialogs.h"
#include "TableExists.h"

#include <QFileInfo>

OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName)
{
    OpenCompanyResult result = CompanyOpening::open(directory, companyName);
    if (result.status == OpenCompanyResult::Status::NoDataFile) {
        Dialogs::message(QStringLiteral("Server Not specified Please Provide Server Details "));
        if (SelectDataFile(directory, result.companyRowId))
            result = CompanyOpening::open(directory, companyName);
    }
    switch (result.status) {
    case OpenCompanyResult::Status::UnknownCompany:
        Dialogs::message(QStringLiteral("Cannot Load Company Details"));
        result.status = OpenCompanyResult::Status::Stopped;
        break;
    case OpenCompanyResult::Status::NoDataFile:
        // Still no file: the recovery offers one again, or the default data file.
        result.status = OpenCompanyResult::Status::NeedsRecovery;
        result.error = DbError(14,
                               QStringLiteral("No data file is set for the company \"%1\"")
                                   .arg(companyName));
        break;
    default:
        break;
    }
    return result;
}

bool SelectDataFile(CompanyDirectory &directory, qint64 companyRowId)
{
    const QString file = Dialogs::openFile(QStringLiteral("Select Data File Name"),
                                           QStringLiteral("Orvan data files (*.db)"));
    if (file.isEmpty())
        return false;
    bool isDirectory = true; // a file SQLite cannot read is no data file either
    try {
        isDirectory = TableExists(file, QStringLiteral("DRCOMP"));
    } catch (const DbError &) {
        // Unreadable: refused below as no data file, which is what the user needs to hear.
    }
    if (isDirectory) {
        Dialogs::message(QStringLiteral("Please select correct data file, Try Again later!"),
                         QString(),
                         Dialogs::Icon::Critical);
        return false;
    }
    directory.setDataFile(companyRowId, file);
    Dialogs::message(QStringLiteral("Data File Selected Successfully.."));
    return true;
}

void RecoverDataFile(CompanyDirectory &directory, qint64 companyRowId, const DbError &error)
{
    const QString question = error.text()
                             + QStringLiteral(";\n Click \"Yes\" if you like to "
                                              "select Data File or else Click \"No\" "
                                              "to continue with default Data ?");
    if (Dialogs::question(question)) {
        SelectDataFile(directory, companyRowId);
        return;
    }
    const QString fallback = CompanyOpening::defaultDataFile();
    if (!QFileInfo::exists(fallback))
        CompanyOpening::createDataFile(fallback, false);
    directory.setDataFile(companyRowId, fallback);
}

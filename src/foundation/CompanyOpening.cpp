#include "CompanyOpening.h"

#include "CompanyDirectory.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "TableExists.h"

#include <QFileInfo>

namespace CompanyOpening {

QString defaultDataFile()
{
    return ProgramFolder::filePath(QStringLiteral("OrvanData.db"));
}

QString connectionText(const QString &dataFile)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + dataFile
           + QStringLiteral(" ;Persist Security Info=False");
}

void createDataFile(const QString &path, bool withDemo)
{
    QSqlDatabase db = DataFile::openOrCreate(path);
    try {
        Schema::ensureCompany(db);
        if (withDemo)
            Schema::addDemoData(db);
    } catch (...) {
        DataFile::close(db);
        throw;
    }
    DataFile::close(db);
}

} // namespace CompanyOpening

namespace {

QString resolvedPath(const QString &dataFile)
{
    return QFileInfo(dataFile).isRelative() && !dataFile.isEmpty()
               ? ProgramFolder::filePath(dataFile)
               : dataFile;
}

// Stored dates are ISO text; an empty or malformed one cannot be a period.
QDate periodDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        throw DbError(13,
                      QStringLiteral("Type mismatch: the company's accounting period \"%1\" "
                                     "is not a date")
                          .arg(text));
    return date;
}

OpenCompanyResult failure(OpenCompanyResult result, const DbError &error)
{
    result.status = error.isCannotOpen() ? OpenCompanyResult::Status::NeedsRecovery
                                         : OpenCompanyResult::Status::Failed;
    result.error = error;
    return result;
}

} // namespace

OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName)
{
    OpenCompanyResult result;
    try {
        std::optional<CompanyRecord> company = directory.findByName(companyName);
        if (!company) {
            Dialogs::message(QStringLiteral("Cannot Load Company Details"));
            return result;
        }
        result.companyRowId = company->rowId;
        if (company->dataFile.trimmed().isEmpty()) {
            Dialogs::message(QStringLiteral("Server Not specified Please Provide Server Details "));
            SelectDataFile(directory, company->rowId);
            company = directory.findByName(companyName);
            if (!company)
                return result;
        }
        CompanyDetails &details = result.details;
        details.dataFile = resolvedPath(company->dataFile.trimmed());
        details.connectionText = CompanyOpening::connectionText(details.dataFile);
        details.name = company->name;
        details.address1 = company->address1;
        details.address2 = company->address2;
        details.address3 = company->address3;
        details.gstNo = company->gstNo;
        details.startDate = periodDate(company->startDate);
        details.endDate = periodDate(company->endDate);

        result.connection = DataFile::openExisting(details.dataFile);
        try {
            Schema::ensureCompany(result.connection);
        } catch (...) {
            DataFile::close(result.connection);
            throw;
        }
        result.status = OpenCompanyResult::Status::Opened;
        return result;
    } catch (const DbError &error) {
        return failure(result, error);
    }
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

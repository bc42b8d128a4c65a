#include "CompanyOpening.h"

#include "CompanyDirectory.h"
#include "DamagedFiles.h"
#include "DataFile.h"
#include "OwnFiles.h"
#include "PrivateFile.h"
#include "ProgramPaths.h"
#include "Schema.h"
#include "ServerCompany.h"
#include "ServerDatabase.h"
#include "ServerErrors.h"
#include "SqlDialect.h"
#include "TableExists.h"

#include <QFileInfo>

namespace CompanyOpening {

QString defaultDataFile()
{
    return ProgramPaths::dataFile(QStringLiteral("OrvanData.db"));
}

const QStringList &tablesCheckedAtOpening()
{
    static const QStringList tables = {QStringLiteral("bill1"),
                                       QStringLiteral("tabmast"),
                                       QStringLiteral("itmmast"),
                                       QStringLiteral("itmgrp"),
                                       QStringLiteral("customer"),
                                       QStringLiteral("loguser"),
                                       QStringLiteral("DocCounter"),
                                       QStringLiteral("InvoicePrintRep")};
    return tables;
}

QString connectionText(const QString &dataFile)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + dataFile
           + QStringLiteral(" ;Persist Security Info=False");
}

void createDataFile(const QString &path, bool withDemo)
{
    if (ServerDatabase::isUri(path))
        ServerCompany::ensureEmpty(path);
    else
        PrivateFile::createEmpty(path);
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

// A relative path, as a settings file or directory carried over from a portable program folder
// may hold, counts from the data folder.
QString resolvedPath(const QString &dataFile)
{
    return QFileInfo(dataFile).isRelative() && !dataFile.isEmpty()
                   && !ServerDatabase::isUri(dataFile)
               ? ProgramPaths::dataFile(dataFile)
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
    using Status = OpenCompanyResult::Status;
    if (error.isDamaged())
        DamagedFiles::mark(result.details.dataFile);
    // A server's database emptied of the company's tables is what a missing file is: the
    // recovery offers the backups.
    const bool recoverable = error.isCannotOpen() || error.number() == ServerErrors::NoCompany;
    result.status = error.isLocked() ? Status::Locked
                    : recoverable    ? Status::NeedsRecovery
                                     : Status::Failed;
    result.error = error;
    if (result.error.file().isEmpty())
        result.error.setFile(result.details.dataFile);
    return result;
}

} // namespace

OpenCompanyResult CompanyOpening::open(CompanyDirectory &directory,
                                       const QString &companyName,
                                       DataFile::Access access)
{
    OpenCompanyResult result;
    try {
        std::optional<CompanyRecord> company = directory.findByName(companyName);
        if (!company) {
            result.status = OpenCompanyResult::Status::UnknownCompany;
            return result;
        }
        result.companyRowId = company->rowId;
        result.details.name = company->name;
        if (company->dataFile.trimmed().isEmpty()) {
            result.status = OpenCompanyResult::Status::NoDataFile;
            return result;
        }
        CompanyDetails &details = result.details;
        details.dataFile = resolvedPath(company->dataFile.trimmed());
        details.connectionText = CompanyOpening::connectionText(details.dataFile);
        details.address1 = company->address1;
        details.address2 = company->address2;
        details.address3 = company->address3;
        details.gstNo = company->gstNo;
        details.startDate = periodDate(company->startDate);
        details.endDate = periodDate(company->endDate);

        result.connection = DataFile::openExisting(details.dataFile, access);
        try {
            // A file found damaged since the program started is checked whole.
            const bool wasDamaged = DamagedFiles::isMarked(details.dataFile);
            if (wasDamaged)
                DataFile::checkWhole(result.connection);
            else
                DataFile::checkTables(result.connection, tablesCheckedAtOpening());
            DamagedFiles::clear(details.dataFile);
            if (SqlDialect::engineOf(result.connection) == SqlDialect::Engine::PostgreSql)
                ServerCompany::checkHoldsCompany(result.connection);
            if (access == DataFile::Access::ReadWrite)
                Schema::ensureCompany(result.connection);
        } catch (...) {
            DataFile::close(result.connection);
            throw;
        }
        OwnFiles::tightenDataFile(details.dataFile);
        result.status = OpenCompanyResult::Status::Opened;
        return result;
    } catch (const DbError &error) {
        return failure(result, error);
    }
}

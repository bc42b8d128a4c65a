#pragma once

#include "DbError.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class CompanyDirectory;

// What a logon copies from the chosen company.
struct CompanyDetails
{
    QString name;
    QString address1;
    QString address2;
    QString address3;
    QString gstNo;
    QDate startDate;
    QDate endDate;
    QString dataFile;
    QString connectionText;
};

struct OpenCompanyResult
{
    enum class Status {
        Opened,         // connection is open on the company's data file
        Stopped,        // the user was told why; nothing else to do
        UnknownCompany, // the directory has no company of that name
        NoDataFile,     // the company names no data file yet
        NeedsRecovery,  // the data file cannot be opened: offer RecoverDataFile
        Failed          // any other failure, in error
    };
    Status status = Status::Stopped;
    qint64 companyRowId = 0;
    CompanyDetails details; // filled once the company row is read
    QSqlDatabase connection;
    DbError error;
};

// The road from the company chosen at logon to an open, up-to-date data connection.
namespace CompanyOpening {

QString defaultDataFile();
QString connectionText(const QString &dataFile);

// A new data file with the schema, and the sample restaurant when withDemo is set.
void createDataFile(const QString &path, bool withDemo);

// Opens the company's data file and brings its schema up to date; asks nothing. A company
// that is unknown or names no data file comes back with that status for the caller to handle.
OpenCompanyResult open(CompanyDirectory &directory, const QString &companyName);

} // namespace CompanyOpening

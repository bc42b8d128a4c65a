#pragma once

#include "DataFile.h"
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
        NeedsRecovery,  // the data file is missing, damaged, read-only or no database: offer
                        // RecoverDataFile
        Locked,         // another program holds the data file locked: the user may try again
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

// Opens the company's data file, checks that it is sound and can be written, and brings its
// schema up to date; asks nothing. A company that is unknown or names no data file comes back
// with that status for the caller to handle. The file is checked before anything is written.
// Opened ReadOnly (for a command that only reads), the file is checked, never written: its
// schema is left as it is, for the caller to judge with Schema::isCompanyCurrent().
OpenCompanyResult open(CompanyDirectory &directory,
                       const QString &companyName,
                       DataFile::Access access = DataFile::Access::ReadWrite);

// The tables checked at every opening: those the counter writes all evening, and the users.
// The whole file, bills included, is checked once a day by its backup.
const QStringList &tablesCheckedAtOpening();

} // namespace CompanyOpening

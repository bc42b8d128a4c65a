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
        Opened,        // connection is open on the company's data file
        Stopped,       // the user was told why; nothing else to do
        NeedsRecovery, // the data file cannot be opened: offer RecoverDataFile
        Failed         // any other failure, in error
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

} // namespace CompanyOpening

OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName);

// Lets the user point the company at another data file. Returns true when a file was stored.
bool SelectDataFile(CompanyDirectory &directory, qint64 companyRowId);

// After a data file failed to open: choose another file, or fall back to the default data file
// (created with its schema when it does not exist).
void RecoverDataFile(CompanyDirectory &directory, qint64 companyRowId, const DbError &error);

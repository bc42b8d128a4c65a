#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The signed-in user and company, filled only by a successful logon and read everywhere else.
// Nothing in it is saved.
struct AppState
{
    QString DirectoryPath;
    QDate WorkDate;
    QString ConnectionText;
    QString CompanyName;
    QString CompanyAddress1;
    QString CompanyAddress2;
    QString CompanyAddress3;
    QString CompanyGstNo;
    QDate CompanyStartDate;
    QDate CompanyEndDate;
    QSqlDatabase DataConnection;
    QString UserId;
    QString UserPassword;
    QString UserRights;
    QString ModuleRights;

    static AppState &instance();
};

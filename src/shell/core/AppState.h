#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

struct CompanyDetails;
struct UserRow;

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

    // Fills the state for a user signed in on a company's open connection: the one way the
    // program's logon and the command-line tools' take the user in.
    void signIn(const QString &directoryPath,
                const QDate &workDate,
                const CompanyDetails &company,
                const QSqlDatabase &connection,
                const UserRow &user);
};

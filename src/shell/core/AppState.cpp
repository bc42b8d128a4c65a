#include "AppState.h"

#include "CompanyOpening.h"
#include "UserStore.h"

AppState &AppState::instance()
{
    static AppState state;
    return state;
}

void AppState::signIn(const QString &directoryPath,
                      const QDate &workDate,
                      const CompanyDetails &company,
                      const QSqlDatabase &connection,
                      const UserRow &user)
{
    DirectoryPath = directoryPath;
    WorkDate = workDate;
    ConnectionText = company.connectionText;
    CompanyName = company.name;
    CompanyAddress1 = company.address1;
    CompanyAddress2 = company.address2;
    CompanyAddress3 = company.address3;
    CompanyGstNo = company.gstNo;
    CompanyStartDate = company.startDate;
    CompanyEndDate = company.endDate;
    DataConnection = connection;
    UserId = user.userId;
    UserPassword = user.password;
    UserRights = user.userRights;
    ModuleRights = user.moduleRights;
}

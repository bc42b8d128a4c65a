#include "LogonCommand.h"

#include "AppState.h"
#include "Command.h"
#include "DataFile.h"
#include "DataFileRecovery.h"
#include "DatabaseKeys.h"
#include "Dialogs.h"
#include "PasswordStore.h"
#include "Settings.h"
#include "UserKeys.h"
#include "UserStore.h"

LogonCommand::LogonCommand(CompanyDirectory *directory, DbError directoryError)
    : m_directory(directory)
    , m_directoryError(std::move(directoryError))
{}

LogonCommand::Outcome LogonCommand::run(const LogonRequest &request)
{
    OpenCompanyResult opened;
    const Outcome outcome = openCompany(request, opened);
    if (outcome != Outcome::SignedIn)
        return outcome;
    return checkUser(request, opened);
}

LogonCommand::Outcome LogonCommand::openCompany(const LogonRequest &request,
                                                OpenCompanyResult &opened)
{
    if (!m_directory)
        return fail(m_directoryError);
    opened = OpenCompany(*m_directory, request.companyName);
    switch (opened.status) {
    case OpenCompanyResult::Status::Opened:
        return Outcome::SignedIn;
    case OpenCompanyResult::Status::Stopped:
    case OpenCompanyResult::Status::UnknownCompany: // OpenCompany has said so already
    case OpenCompanyResult::Status::NoDataFile:
        return Outcome::Stay;
    case OpenCompanyResult::Status::NeedsRecovery:
        try {
            RecoverDataFile(*m_directory, opened.companyRowId, opened.error);
        } catch (const DbError &error) {
            return fail(error);
        }
        return Outcome::Stay;
    case OpenCompanyResult::Status::Failed:
        break;
    }
    return fail(opened.error);
}

LogonCommand::Outcome LogonCommand::checkUser(const LogonRequest &request, OpenCompanyResult &opened)
{
    std::optional<UserRow> user;
    try {
        UserStore users(opened.connection);
        if (!users.hasTable()) {
            const QString password = UserStore::defaultPassword();
            users.createWithDefaultUser(password);
            Dialogs::message(QStringLiteral("New User File Created with Default User ID ORVAN "
                                            "Password ")
                             + password);
        }
        user = users.signIn(request.userId, request.password);
    } catch (const DbError &error) {
        DataFile::close(opened.connection);
        return fail(error);
    }
    if (!user) {
        DataFile::close(opened.connection);
        Dialogs::message(QStringLiteral("Access denied Username/Password do not match"));
        return Outcome::WrongPassword;
    }
    keepLogon(request);
    WriteIniValue(DatabaseKeys::Company, QString::number(request.companyPosition));
    signIn(request, opened, *user);
    return Outcome::SignedIn;
}

void LogonCommand::keepLogon(const LogonRequest &request)
{
    const QString blank = QStringLiteral(" ");
    // The password itself never goes into orvan.ini, only into the keyring.
    WriteIniValue(UserKeys::UserId, request.savePassword ? request.userId : blank);
    WriteIniValue(UserKeys::Password, blank);
    if (request.savePassword)
        PasswordStore::instance().save(request.password);
    else
        PasswordStore::instance().forget();
}

void LogonCommand::signIn(const LogonRequest &request,
                          OpenCompanyResult &opened,
                          const UserRow &user)
{
    if (m_beforeSignIn)
        m_beforeSignIn();
    AppState &state = AppState::instance();
    QSqlDatabase previous = state.DataConnection;
    const CompanyDetails &company = opened.details;
    state.DirectoryPath = request.directoryPath;
    state.WorkDate = request.workDate;
    state.ConnectionText = company.connectionText;
    state.CompanyName = company.name;
    state.CompanyAddress1 = company.address1;
    state.CompanyAddress2 = company.address2;
    state.CompanyAddress3 = company.address3;
    state.CompanyGstNo = company.gstNo;
    state.CompanyStartDate = company.startDate;
    state.CompanyEndDate = company.endDate;
    state.DataConnection = opened.connection;
    state.UserId = user.userId;
    state.UserPassword = user.password;
    state.UserRights = user.userRights;
    state.ModuleRights = user.moduleRights;
    // The new connection is open and in place; only now does the previous one go.
    if (previous.isValid())
        DataFile::close(previous);
}

LogonCommand::Outcome LogonCommand::fail(const DbError &error)
{
    Command::showFailure(error, Command::Form::NumberedOneBlank);
    return Outcome::EndProgram;
}

#include "LogonCommand.h"

#include "AppState.h"
#include "BackupCommand.h"
#include "Clock.h"
#include "Command.h"
#include "DamagedFiles.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "DataFileRecovery.h"
#include "DatabaseKeys.h"
#include "Dialogs.h"
#include "OpeningAdvice.h"
#include "PasswordStore.h"
#include "RetryWhileLocked.h"
#include "ServerErrors.h"
#include "ServerPasswords.h"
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
    Outcome outcome = openCompany(request, opened);
    if (outcome != Outcome::SignedIn)
        return outcome;
    outcome = checkUser(request, opened);
    if (outcome != Outcome::SignedIn)
        return outcome;
    if (!backUpForTheDay(opened)) {
        DataFile::close(opened.connection);
        RecoverDataFile(*m_directory, opened);
        return Outcome::Stay;
    }
    keepLogon(request);
    WriteIniValue(DatabaseKeys::Company, QString::number(request.companyPosition));
    signIn(request, opened, *m_user);
    return Outcome::SignedIn;
}

LogonCommand::Outcome LogonCommand::openCompany(const LogonRequest &request,
                                                OpenCompanyResult &opened)
{
    if (!m_directory)
        return fail(m_directoryError,
                    OpeningAdvice::forDirectory(m_directoryError, request.directoryPath));
    // Another program's lock: asked whether to wait on, naming the file, instead of ending.
    const bool unlocked = RunRetryingLocks(
        [&] {
            opened = OpenCompany(*m_directory, request.companyName);
            if (opened.status == OpenCompanyResult::Status::Locked)
                throw opened.error;
        },
        0,
        &Command::askRetryLocked);
    if (!unlocked)
        return Outcome::Stay;
    switch (opened.status) {
    case OpenCompanyResult::Status::Opened:
        return Outcome::SignedIn;
    case OpenCompanyResult::Status::Stopped:
    case OpenCompanyResult::Status::UnknownCompany: // OpenCompany has said so already
    case OpenCompanyResult::Status::NoDataFile:
    case OpenCompanyResult::Status::Locked:
        return Outcome::Stay;
    case OpenCompanyResult::Status::NeedsRecovery:
        RecoverDataFile(*m_directory, opened);
        return Outcome::Stay;
    case OpenCompanyResult::Status::Failed:
        if (opened.error.number() == ServerErrors::NoPassword) {
            if (!askServerPassword(opened))
                return Outcome::Stay;
            return openCompany(request, opened);
        }
        // A server restarting, or a network down for a moment, is waited for, not a reason to
        // end the program.
        if (opened.error.number() == ServerErrors::CannotReach || opened.error.isConnectionLost()) {
            if (!askRetryServer(opened.error))
                return Outcome::Stay;
            return openCompany(request, opened);
        }
        break;
    }
    return fail(opened.error);
}

bool LogonCommand::askServerPassword(const OpenCompanyResult &opened)
{
    const ServerDatabase::Address address = ServerDatabase::parse(opened.details.dataFile);
    const std::optional<QString> typed = Dialogs::password(
        QStringLiteral("The server %1 refused the user %2: the password is missing or wrong.\n\n"
                       "Password of %2 (kept in this computer's keyring):")
            .arg(address.display(), address.user),
        QStringLiteral("Server Password"));
    if (!typed || typed->isEmpty())
        return false;
    ServerPasswords::keep(address, *typed);
    return true;
}

bool LogonCommand::askRetryServer(const DbError &error)
{
    return Dialogs::choose(Command::failureText(error, Command::Form::NumberedOneBlank)
                               + QStringLiteral("\n\nTry again?"),
                           {FailureAdvice::RetryButton, FailureAdvice::CancelButton},
                           QString(),
                           Dialogs::Icon::Warning)
           == 0;
}

LogonCommand::Outcome LogonCommand::checkUser(const LogonRequest &request, OpenCompanyResult &opened)
{
    m_user.reset();
    bool unlocked = false;
    try {
        unlocked = RunRetryingLocks([&] { m_user = findUser(request, opened.connection); },
                                    0,
                                    &Command::askRetryLocked);
    } catch (DbError &error) {
        DataFile::close(opened.connection);
        if (!error.isCannotOpen())
            return fail(error);
        // Damage or a lost write permission met at the users' table: the file needs recovering.
        opened.error = error;
        RecoverDataFile(*m_directory, opened);
        return Outcome::Stay;
    }
    if (!unlocked) {
        DataFile::close(opened.connection);
        return Outcome::Stay;
    }
    if (!m_user) {
        DataFile::close(opened.connection);
        Dialogs::message(QStringLiteral("Access denied Username/Password do not match"));
        return Outcome::WrongPassword;
    }
    return Outcome::SignedIn;
}

std::optional<UserRow> LogonCommand::findUser(const LogonRequest &request,
                                              const QSqlDatabase &connection)
{
    UserStore users(connection);
    if (!users.hasTable()) {
        const QString password = UserStore::defaultPassword();
        users.createWithDefaultUser(password);
        Dialogs::message(QStringLiteral("New User File Created with Default User ID ORVAN "
                                        "Password ")
                         + password);
    }
    return users.signIn(request.userId, request.password);
}

bool LogonCommand::backUpForTheDay(OpenCompanyResult &opened)
{
    const DataFileBackup backup(opened.details.dataFile);
    if (!backup.isDue(Clock::today()))
        return true;
    try {
        // Another counter's logon (or the nightly copy) may be making it this moment.
        BackupCommand::makeIfDue(backup, Clock::today());
    } catch (const DbError &error) {
        if (!error.isDamaged()) {
            BackupCommand::showFailure(backup, error);
            return true; // the counter can work without the day's copy; it was told why
        }
        // The copy failed its check: the data file itself is damaged.
        DamagedFiles::mark(backup.dataFile());
        opened.error = error;
        return false;
    }
    return true;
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
    state.signIn(request.directoryPath, request.workDate, opened.details, opened.connection, user);
    // The new connection is open and in place; only now does the previous one go.
    if (previous.isValid())
        DataFile::close(previous);
}

LogonCommand::Outcome LogonCommand::fail(const DbError &error, const QString &advice)
{
    const QString text = Command::failureText(error, Command::Form::NumberedOneBlank);
    Dialogs::message(advice.isEmpty() ? text : text + QStringLiteral("\n\n") + advice);
    if (error.isDamaged())
        DamagedFiles::mark(error.file());
    return Outcome::EndProgram;
}

#pragma once

#include "DbError.h"
#include "UserStore.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class CompanyDirectory;
struct OpenCompanyResult;

// What the logon screen hands to its OK command.
struct LogonRequest
{
    QString directoryPath;
    QString companyName;
    int companyPosition = -1; // in the sorted company list, from 0
    QString userId;
    QString password;
    QDate workDate;
    bool savePassword = false;
};

// The logon's OK: opens the chosen company (checking the file), checks the user against loguser
// (creating it with the default super user when the file has none), makes the day's backup at
// the first logon of the day, keeps or forgets the saved logon, and only then replaces AppState.
// A failed logon leaves AppState and the open connection as they were. A data file locked by
// another program is offered again (Retry/Cancel), as is a server that does not answer; one that
// is missing, damaged or read-only leads to the recovery question; neither ends the program.
class LogonCommand
{
public:
    enum class Outcome {
        SignedIn,
        Stay,          // the user was told why (or recovery ran); the screen stays
        WrongPassword, // "Access denied ...": the screen stays, focus to the password
        EndProgram     // an unexpected failure, already shown
    };

    // directory is null when the directory database could not be opened (directoryError).
    LogonCommand(CompanyDirectory *directory, DbError directoryError);

    // Runs just before AppState is replaced, while the previous connection is still open.
    void setBeforeSignIn(std::function<void()> hook) { m_beforeSignIn = std::move(hook); }

    Outcome run(const LogonRequest &request);

private:
    Outcome openCompany(const LogonRequest &request, OpenCompanyResult &opened);
    // A server that wants a password libpq found nowhere: the cashier may type it, and it is
    // kept in the keyring for this counter's next logons. False when cancelled.
    static bool askServerPassword(const OpenCompanyResult &opened);
    // A server that does not answer: try again (true) or stay on the logon screen.
    static bool askRetryServer(const DbError &error);
    Outcome checkUser(const LogonRequest &request, OpenCompanyResult &opened);
    static std::optional<UserRow> findUser(const LogonRequest &request,
                                           const QSqlDatabase &connection);
    // False when the day's copy found the data file damaged (opened.error says how).
    static bool backUpForTheDay(OpenCompanyResult &opened);
    static void keepLogon(const LogonRequest &request);
    void signIn(const LogonRequest &request, OpenCompanyResult &opened, const UserRow &user);
    static Outcome fail(const DbError &error, const QString &advice = QString());

    CompanyDirectory *m_directory;
    DbError m_directoryError;
    std::function<void()> m_beforeSignIn;
    std::optional<UserRow> m_user;
};

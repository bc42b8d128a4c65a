#pragma once

#include "DataFile.h"

#include <QString>

#include <functional>

// Why a command-line tool could not sign in, in one line for the terminal.
class LogonFailure
{
public:
    explicit LogonFailure(QString message)
        : m_message(std::move(message))
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The logon of the command-line tools (orvan-report, orvan-export), without a screen: the
// company as the logon would choose it, the user checked against loguser, AppState filled. It
// asks nothing and repairs nothing: a data file that needs the program's recovery, or has no
// users yet, is reported instead.
namespace CommandLineLogon {

struct Request
{
    QString companyName; // empty: the company chosen at the last logon, else the first
    QString userId;
    QString password;
    // ReadOnly for a tool that only reads: the data file is then never written, not even to
    // bring its schema up to date.
    DataFile::Access access = DataFile::Access::ReadWrite;
};

// The password from the file ORVAN_PASSWORD_FILE names (refused when others may read it), else
// from the environment variable ORVAN_PASSWORD, else the one askPassword gets on
// the terminal (a null string when it cannot ask). Throws LogonFailure when there is neither.
QString passwordFrom(const std::function<QString()> &askPassword);

// Throws LogonFailure; on success AppState holds the user and the open connection.
void signIn(const Request &request);

// The logon of a tool as its options ask for it: the company named (empty: as at logon), the
// user given (empty: the one saved at the last logon), the password as passwordFrom() gets it,
// then the right to the screen the tool stands for (formName, shown to the user as what).
// Throws CommandLineFailure: Usage when no user is given or saved, Failed for the rest.
void signInFor(const QString &companyName,
               const QString &userId,
               const std::function<QString()> &askPassword,
               const QString &formName,
               const QString &what,
               DataFile::Access access = DataFile::Access::ReadWrite);

// Closes the connection the logon opened.
void signOut();

} // namespace CommandLineLogon

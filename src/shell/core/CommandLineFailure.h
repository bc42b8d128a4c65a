#pragma once

#include <QString>

// Why a command-line tool stops, with the exit status it stops with: the tools print the one
// line and return the status, so a nightly job can tell a wrong command line from a failure.
struct CommandLineFailure
{
    enum Status { Failed = 1, Usage = 2 };

    int status;
    QString message;

    // The command line is wrong: an unknown name or option, a value that is none.
    [[noreturn]] static void usage(const QString &message)
    {
        throw CommandLineFailure{Usage, message};
    }
    // Anything else: logon, right, data file, writing a file, a refusal.
    [[noreturn]] static void failed(const QString &message)
    {
        throw CommandLineFailure{Failed, message};
    }
};

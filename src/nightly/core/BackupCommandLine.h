#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// orvan-backup: a backup of the company's data made now, from a nightly timer or by hand.
//
//   orvan-backup [--if-due] [--company NAME] [--user ID]
//
// The copy is the one the first logon of a day makes (DataFileBackup): the same folder, the same
// name, the same number of copies kept, on a data file or on a company's PostgreSQL server. The
// user needs the right to Backup Data File. Without --if-due a copy is made whether or not the
// day has one; with it, only when the day has none yet, so that a timer and the first logon make
// one copy between them. The copy's path goes to the output stream; a failure prints one line on
// the error stream and returns 1, or 2 for a command line that is wrong.
class BackupCommandLine
{
public:
    enum ExitStatus { Success = 0, Failed = 1, Usage = 2 };

    using PasswordPrompt = std::function<QString()>; // asks on the terminal; empty when it cannot

    BackupCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword);

    // arguments without the program's name
    int run(const QStringList &arguments);

    static QString usage();

private:
    QTextStream &m_out;
    QTextStream &m_err;
    PasswordPrompt m_askPassword;
};

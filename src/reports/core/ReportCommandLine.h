#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// orvan-report: one report of the catalogue from the command line, for the owner's nightly
// work, with the same definitions, queries and layouts as the screens.
//
//   orvan-report NAME --from dd/mm/yyyy --to dd/mm/yyyy [options] --format csv|pdf --output FILE
//   orvan-report --list
//
// The company, user and password are those of the logon; each report takes only the options
// its screen has inputs for. Success writes the file whole and returns 0; any failure writes
// nothing, prints one line on the error stream and returns non-zero (2 for a command line that
// is wrong, 1 for everything else).
class ReportCommandLine
{
public:
    enum ExitStatus { Success = 0, Failed = 1, Usage = 2 };

    using PasswordPrompt = std::function<QString()>; // asks on the terminal; empty when it cannot

    ReportCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword);

    // arguments without the program's name
    int run(const QStringList &arguments);

    static QString usage();

private:
    int list();

    QTextStream &m_out;
    QTextStream &m_err;
    PasswordPrompt m_askPassword;
};

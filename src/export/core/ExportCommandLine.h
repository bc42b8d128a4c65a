#pragma once

#include "ExportPeriod.h"

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// orvan-export: the two accounting exports for the owner's nightly job, with the company, user
// and password of orvan-report's logon and the right the House Keeping menu asks (" SU").
//
//   orvan-export tally --from dd/mm/yyyy --to dd/mm/yyyy [--with-posted] [--parties]
//   orvan-export ledgra --from dd/mm/yyyy --to dd/mm/yyyy
//
// Tally: the parties first when asked, then every listed bill, one line each on the output
// (what Tally answered, or why the bill was not sent). Ledgra: one line with the voucher
// written. Returns 0 only when everything asked for was accepted; 1 when anything failed or was
// refused (a line on the error stream says so); 2 for a command line that is wrong.
class ExportCommandLine
{
public:
    enum ExitStatus { Success = 0, Failed = 1, Usage = 2 };

    using PasswordPrompt = std::function<QString()>; // asks on the terminal; null when it cannot

    ExportCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword);

    // arguments without the program's name
    int run(const QStringList &arguments);

    static QString usage();

private:
    int tally(const ExportPeriod &period, bool withPosted, bool parties);
    int ledgra(const ExportPeriod &period);

    QTextStream &m_out;
    QTextStream &m_err;
    PasswordPrompt m_askPassword;
};

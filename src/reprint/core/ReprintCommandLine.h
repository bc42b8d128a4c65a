#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// orvan-print: a stored bill or receipt printed again on a receipt printer, when the counter's
// printer failed or a guest asks for a copy.
//
//   orvan-print bill N --printer ADDRESS [--columns 32|42|48] [--drawer]
//   orvan-print receipt N --printer ADDRESS [--columns 32|42|48]
//
// ADDRESS is host:port, a device file or cups:QUEUE, as in System Parameters. The company, user
// and password are those of the logon, and the user needs the right to the screen the copy
// would otherwise come from (Bill Corrections, Receipt Entry). A bill's print is logged in the
// invoice print log, a receipt's counted, as any direct print. Success returns 0; a failure
// prints one line on the error stream and returns 1, or 2 for a command line that is wrong.
class ReprintCommandLine
{
public:
    enum ExitStatus { Success = 0, Failed = 1, Usage = 2 };

    using PasswordPrompt = std::function<QString()>; // asks on the terminal; empty when it cannot

    ReprintCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword);

    // arguments without the program's name
    int run(const QStringList &arguments);

    static QString usage();

private:
    QTextStream &m_out;
    QTextStream &m_err;
    PasswordPrompt m_askPassword;
};

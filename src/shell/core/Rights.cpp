#include "Rights.h"

namespace {

bool isTwoDigitCode(const QString &code)
{
    return code.size() == 2 && code.at(0).isDigit() && code.at(1).isDigit();
}

} // namespace

bool HasRight(const QString &rights, const QString &code)
{
    const QString wanted = code.trimmed();
    if (!isTwoDigitCode(wanted))
        return rights.contains(code);
    // A code written with its blank (" 02") counts only in runs that follow a blank.
    const bool needsBlank = code.startsWith(u' ');
    bool counts = false;
    qsizetype run = 0; // digits seen in the current run
    for (qsizetype i = 0; i < rights.size(); ++i) {
        if (!rights.at(i).isDigit()) {
            run = 0;
            continue;
        }
        if (run++ == 0)
            counts = !needsBlank || (i > 0 && rights.at(i - 1) == u' ');
        if (counts && run % 2 == 0 && rights.mid(i - 1, 2) == wanted)
            return true;
    }
    return false;
}

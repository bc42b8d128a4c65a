#include "TerminalPassword.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

QString askPasswordOnTerminal()
{
    if (!isatty(STDIN_FILENO))
        return QString();
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::string typed;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        typed.push_back(char(c));
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    // Typed, even if nothing: empty, never null.
    const QString password = QString::fromStdString(typed);
    return password.isNull() ? QStringLiteral("") : password;
}

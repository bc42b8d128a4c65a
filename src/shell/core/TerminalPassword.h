#pragma once

#include <QString>

// Asks for the password on the terminal without showing what is typed. A null string when
// there is no terminal to ask on.
QString askPasswordOnTerminal();

#pragma once

#include <functional>

// Ending the program goes through here (Exit, Cancel on the logon screen, a failed logon), so
// that a test can see the request instead of losing its own process.
namespace ProgramEnd {

// Leaves the event loop with the exit code: no window's unload runs any more.
void request(int exitCode = 0);

// Replaces what request() does; an empty handler restores the default.
void setHandler(std::function<void(int)> handler);

} // namespace ProgramEnd

#pragma once

// Ends the program on the spot at a named point of a long piece of work when the environment
// variable ORVAN_CRASH_AT names that point: no destructor runs and no file is closed, as when
// the power fails or the process is killed. The tests use it to show that such work, cut short
// anywhere, is never left half done. Without the variable it costs one comparison.
namespace CrashPoint {
void here(const char *name);
} // namespace CrashPoint

/*
 * Runs a step until it succeeds, retrying lock failures silently at first and afterwards only
 * while the user agrees; any other failure returns false at once.
 */
#include "RetryWhileLocked.h"

#include "DbError.h"

namespace {
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
} // namespace

bool IsLockedError(const DbError &error)
{
    return error.number() == SqliteBusy || error.number() == SqliteLocked
           || error.description().contains(QLatin1String("database is locked"));
}

bool RetryWhileLocked(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool()> &askRetry)
{
    int failures = 0;
    for (;;) {
        try {
            step();
            return true;
        } catch (const DbError &error) {
            if (!IsLockedError(error))
                return false;
            // With silentRetries 2, the third lock failure is the first to ask.
            if (++failures <= silentRetries)
                continue;
            if (!askRetry())
                return false;
        }
    }
}

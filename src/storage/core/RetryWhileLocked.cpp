#include "RetryWhileLocked.h"

#include "DbError.h"

bool IsLockedError(const DbError &error)
{
    return error.isLocked();
}

bool RunRetryingLocks(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool(const DbError &lock)> &askRetry)
{
    int failures = 0;
    for (;;) {
        try {
            step();
            return true;
        } catch (const DbError &error) {
            if (!IsLockedError(error))
                throw;
            if (++failures <= silentRetries)
                continue;
            if (!askRetry(error))
                return false;
        }
    }
}

bool RetryWhileLocked(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool()> &askRetry)
{
    try {
        return RunRetryingLocks(step, silentRetries, [&askRetry](const DbError &) {
            return askRetry();
        });
    } catch (const DbError &) {
        return false; // the caller asked only about locks; any other failure ends the steps
    }
}

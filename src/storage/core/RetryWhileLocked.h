#pragma once

#include <functional>

class DbError;

// A step that may meet the data file locked by another program: a lock is tried again silently
// a number of times, then the user is asked whether to go on trying. Any other failure ends the
// steps at once. Returns true when the step succeeded.
bool RetryWhileLocked(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool()> &askRetry);

// The same for a command that shows its own failures: askRetry sees the lock (to name the file),
// and any failure other than a lock goes on up to the caller. Returns true when the step
// succeeded, false when the user gave up waiting for the lock.
bool RunRetryingLocks(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool(const DbError &lock)> &askRetry);

// SQLite's "database is locked" and "database table is locked".
bool IsLockedError(const DbError &error);

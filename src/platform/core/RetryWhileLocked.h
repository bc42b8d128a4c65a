#pragma once

#include <functional>

class DbError;

// A step that may meet the data file locked by another program: a lock is tried again silently
// a number of times, then the user is asked whether to go on trying. Any other failure ends the
// steps at once. Returns true when the step succeeded.
bool RetryWhileLocked(const std::function<void()> &step,
                      int silentRetries,
                      const std::function<bool()> &askRetry);

// SQLite's "database is locked" and "database table is locked".
bool IsLockedError(const DbError &error);

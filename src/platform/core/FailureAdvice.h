#pragma once

#include <QString>

class DbError;

// What a failure a user can act on means and what to do about it: a data file locked by another
// program, damaged, or no longer writable, or a server connection lost. The lines go below the
// failure's own "number description", naming the file.
namespace FailureAdvice {

// Whether the command that failed had stored anything before it failed, when that is known.
enum class Stored { Nothing, Something, Unknown };

// Empty for failures with nothing more to say.
QString forError(const DbError &error, Stored stored = Stored::Unknown);

// The question asked when a step met a lock and nothing was stored: try again, or give up.
QString lockedQuestion(const DbError &error);
inline const QString RetryButton = QStringLiteral("&Retry");
inline const QString CancelButton = QStringLiteral("Cancel");

} // namespace FailureAdvice

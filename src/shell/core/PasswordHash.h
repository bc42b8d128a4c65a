#pragma once

#include <QString>

// Passwords are kept as salted PBKDF2 hashes ("pbkdf2-sha256$iterations$salt$hash"), never in
// clear. Older data files hold clear text; isHashed() tells them apart so that such a row can be
// accepted once and rewritten.
namespace PasswordHash {

QString make(const QString &password);
bool isHashed(const QString &stored);
// The most rounds a stored hash may ask for; a hash asking for more matches nothing.
inline constexpr int MaximumRounds = 300000;

// Compares a typed password with a stored hash, or with a stored clear text of an older file
// (trailing blanks of the fixed-width column ignored).
bool matches(const QString &stored, const QString &typed);

} // namespace PasswordHash

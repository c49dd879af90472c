#pragma once
#include <QString>

namespace tavrin {

// The longest password that the password boxes take: long passphrases are welcome.
inline constexpr int LUNGHEZZA_MAX_PASSWORD = 128;

// Passwords are kept only as salted Argon2id hashes (the library's own encoded string, which
// carries the algorithm, its parameters and the salt).
// The fewest characters of a new or changed password.
inline constexpr int LUNGHEZZA_MINIMA_PASSWORD = 8;
// True when a new or changed password may be set: at least LUNGHEZZA_MINIMA_PASSWORD characters,
// not all of them blanks.
bool passwordAccettabile(const QString &password);

// Returns "" when the password is empty or only blanks (it could never be typed back: the login
// trims what is typed), or when the hash could not be made.
QString hashPassword(const QString &password);
// True when the password matches the stored hash; an empty hash never matches.
bool verificaPassword(const QString &hash, const QString &password);

} // namespace tavrin

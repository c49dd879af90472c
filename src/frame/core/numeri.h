#pragma once

class QString;

namespace tavrin {

// Rounds to the given number of decimals, halves away from zero. The value is first brought to
// 15 significant digits, so that binary noise (1.005 held as 1.00499999…) does not turn a half
// into less than a half.
double arrotondaDecimali(double valore, int decimali);

// True when the two amounts are equal at the given decimals.
bool importiUguali(double a, double b, int decimali);

// The exact comparisons of doubles that the engine makes on purpose; a computed amount is
// compared at its decimals instead (importiUguali, stessoImporto). zeroEsatto: a value read or
// typed, never computed, or one already rounded to its decimals, is exactly 0 (a field left at
// 0, a missing rate, a rounded difference). ugualeEsatto: two
// values equal as they stand, for values exact by construction (both rounded alike, a stored
// value looked up as it was stored).
bool zeroEsatto(double valore);
bool ugualeEsatto(double a, double b);

// The numeric value a text begins with, read up to the first character that does not belong to
// it: leading blanks, a sign, digits and one "." for the decimals ("12abc" 12, " -3.5" -3.5);
// 0 when it does not begin with a number ("abc", "").
double valoreNumerico(const QString &testo);

} // namespace tavrin

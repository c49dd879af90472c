#pragma once

class QString;

namespace tavrin {

// Rounds to the given number of decimals, halves away from zero. The value is first brought to
// 15 significant digits, so that binary noise (1.005 held as 1.00499999…) does not turn a half
// into less than a half.
double arrotondaDecimali(double valore, int decimali);

// True when the two amounts are equal at the given decimals.
bool importiUguali(double a, double b, int decimali);

// The numeric value a text begins with, read up to the first character that does not belong to
// it: leading blanks, a sign, digits and one "." for the decimals ("12abc" 12, " -3.5" -3.5);
// 0 when it does not begin with a number ("abc", "").
double valoreNumerico(const QString &testo);

} // namespace tavrin

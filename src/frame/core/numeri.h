#pragma once

namespace tavrin {

// Rounds to the given number of decimals, halves away from zero. The value is first brought to
// 15 significant digits, so that binary noise (1.005 held as 1.00499999…) does not turn a half
// into less than a half.
double arrotondaDecimali(double valore, int decimali);

// True when the two amounts are equal at the given decimals.
bool importiUguali(double a, double b, int decimali);

} // namespace tavrin

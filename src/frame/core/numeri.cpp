#include "frame/core/numeri.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrin {

double arrotondaDecimali(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return valore;
    const double scala = std::pow(10.0, decimali);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", valore * scala);
    const double scalato = std::strtod(buf, nullptr);
    const double arrotondato = std::round(scalato);  // halves away from zero
    const double risultato = arrotondato / scala;
    return risultato == 0.0 ? 0.0 : risultato;  // no negative zero
}

bool importiUguali(double a, double b, int decimali)
{
    return arrotondaDecimali(a, decimali) == arrotondaDecimali(b, decimali);
}

} // namespace tavrin

#include "frame/core/numeri.h"

#include <QString>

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

double valoreNumerico(const QString &testo)
{
    const QString t = testo.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    bool cifre = false, punto = false;
    qsizetype fine = i;
    for (; fine < t.size(); ++fine) {
        const QChar c = t.at(fine);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cifre = true;
        else if (c == QLatin1Char('.') && !punto)
            punto = true;
        else
            break;
    }
    return cifre ? t.left(fine).toDouble() : 0.0;
}

} // namespace tavrin

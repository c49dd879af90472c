#include "frame/core/numeri.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrin {

namespace {

// The scaled value read back from 15 significant digits, then rounded. The digits are the
// correctly rounded ones (ties to even), as "%.15g" writes them, and read back exactly, as
// strtod reads them.
double arrotondatoDaiDecimali(double scalato)
{
    char buf[64];
    const auto scritto = std::to_chars(buf, buf + sizeof buf, scalato, std::chars_format::scientific, 14);
    double letto = 0;
    if (scritto.ec != std::errc() || std::from_chars(buf, scritto.ptr, letto).ec != std::errc()) {
        std::snprintf(buf, sizeof buf, "%.15g", scalato);
        letto = std::strtod(buf, nullptr);
    }
    return std::round(letto);
}

} // namespace

// The one == between doubles of the engine; the engine builds with -Wfloat-equal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
bool ugualeEsatto(double a, double b) { return a == b; }
#pragma GCC diagnostic pop

double arrotondaDecimali(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return valore;
    static constexpr double potenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scala = decimali >= 0 && decimali < 16 ? potenze[decimali] : std::pow(10.0, decimali);
    const double scalato = valore * scala;
    // Bringing the scaled value to 15 significant digits moves it by at most half a unit of its
    // 15th digit, no more than |scalato| * 0.5e-14. When it lies farther than that from the half
    // between two whole numbers (nearly always: an amount in cents lies near a whole number),
    // both land on the same side of the half and the plain rounding is the answer. From 1e14 to
    // 1e15 the 15 digits are the whole number nearest to the value, which is the plain rounding
    // again but for an exact half (taken to the even one there). The rest, near a half or of 16
    // and more digits, is read back through the text.
    const double a = std::fabs(scalato);
    const double frazione = a - std::floor(a);
    double arrotondato;
    if (a < 1e14 ? std::fabs(frazione - 0.5) > a * 1e-14 : a < 1e15 && !ugualeEsatto(frazione, 0.5))
        arrotondato = std::round(scalato);
    else
        arrotondato = arrotondatoDaiDecimali(scalato);
    const double risultato = arrotondato / scala;
    return zeroEsatto(risultato) ? 0.0 : risultato;  // no negative zero
}

bool importiUguali(double a, double b, int decimali)
{
    return ugualeEsatto(arrotondaDecimali(a, decimali), arrotondaDecimali(b, decimali));
}

bool zeroEsatto(double valore) { return std::fpclassify(valore) == FP_ZERO; }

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

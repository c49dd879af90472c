/*
 * Tests decimal rounding with halves going away from zero, and the reading of a number from the
 * start of a text. The rounding is checked twice: against a short table of known results, and bit
 * for bit against arrotondaDalTesto, a plain implementation kept here as the reference. The
 * reference goes through printed text for each value, so any shortcut in the real function must
 * agree with it exactly.
 */
#include "frame/core/numeri.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using tavrin::arrotondaDecimali;
using tavrin::valoreNumerico;

TEST(Numeri, ArrotondaMetaLontanoDaZero)
{
    struct Caso {
        double valore;
        int decimali;
        double atteso;
    };
    // Many of these halves have no exact binary form: 1.005 * 100 gives 100.49999999999999, which
    // a plain round would take to 1.00 instead of 1.01.
    const Caso casi[] = {
        {1.005, 2, 1.01},   {2.675, 2, 2.68},   {-1.005, 2, -1.01}, {0.125, 2, 0.13},
        {-0.125, 2, -0.13}, {0.004, 2, 0.0},    {-0.004, 2, 0.0},   {1500.5, 0, 1501.0},
        {-1500.5, 0, -1501.0}, {0.5, 0, 1.0},   {-0.5, 0, -1.0},    {0.49, 0, 0.0},
        {1234567.885, 2, 1234567.89}, {10.0 / 3.0, 2, 3.33},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(arrotondaDecimali(c.valore, c.decimali), c.atteso) << c.valore << " a " << c.decimali;
    // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign of a zero result needs its own
    // check.
    EXPECT_FALSE(std::signbit(arrotondaDecimali(-0.001, 2)));
}

namespace {

// The rounding spelled out through the text of 15 significant digits, every value alike.
double arrotondaDalTesto(double valore, int decimali)
{
    // Infinities and NaN come back unchanged, without passing through the text.
    if (!std::isfinite(valore))
        return valore;
    const double scala = std::pow(10.0, decimali);
    char buf[64];
    // Fifteen digits drop the binary noise: for 1.005 with 2 decimals, 100.49999999999999 is
    // printed as 100.5, rounds to 101 and gives 1.01.
    std::snprintf(buf, sizeof buf, "%.15g", valore * scala);
    const double risultato = std::round(std::strtod(buf, nullptr)) / scala;
    // A negative zero also equals 0.0, so this turns it into a positive one.
    return risultato == 0.0 ? 0.0 : risultato;
}

// Comparing the bytes tells -0.0 from 0.0 and allows no tolerance in the last digit, unlike ==,
// which misses the first.
bool stessiBit(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// The rounding gives, bit for bit, what reading every scaled value back from 15 significant
// digits gives: on halves and near halves (binary noise either side), negatives, whole numbers,
// large amounts (of 14, 15 and more digits once scaled), tiny ones, and a sweep of amounts with
// three and four decimals.
TEST(Numeri, ArrotondaComeDalTestoDiQuindiciCifre)
{
    std::vector<double> valori = {0.0,     -0.0,     0.005,   -0.005,   1.005,    -1.005,  2.675,    -2.675,
                                  1.115,   1.125,    1.135,   0.285,    -0.285,   8.345,   1.0049999, 1.0050001,
                                  0.125,   -0.125,   12.5,    -12.5,    2.5,      -2.5,    99.995,   -99.995,
                                  1234567.885, -1234567.885, 9999999.995, 123456789.125, -123456789.125,
                                  4503599627370.495, 999999999999.995, 1e13 + 0.5, 2.5e13 + 0.005, 1e15 + 1,
                                  123456789012345.5, 123456789012346.5, 123456789012345.3, -123456789012345.5, 99999999999999.5,
                                  999999999999999.5, 1e-9,    -1e-9,    5e-3 - 1e-17, 0.1 + 0.2, 1e300, -1e300, 4.35, 4.45, 0.575,
                                  // exact ties at the 15th digit, taken to the even digit
                                  1000000000000005.0, 1000000000000015.0, -1000000000000025.0,
                                  20000000000000050.0, 12345678901234550.0, 12345678901234650.0};
    // The loop runs over a copy because push_back may move the storage of valori. The neighbours
    // on both sides of each value are added, so that a half is tried just below and just above as
    // well.
    for (double v : std::vector<double>(valori)) {
        valori.push_back(std::nextafter(v, 1e308));
        valori.push_back(std::nextafter(v, -1e308));
    }
    // Amounts from -200 to 200 with three decimals, in steps of 0.007.
    for (int i = -200000; i <= 200000; i += 7)
        valori.push_back(i / 1000.0);
    // The fixed seed repeats the same amounts at each run with the same standard library; they
    // stay below ten million in size and have four decimals.
    std::mt19937_64 caso(20121231);
    std::uniform_int_distribution<long long> interi(-99999999999LL, 99999999999LL);
    for (int i = 0; i < 200000; ++i)
        valori.push_back(double(interi(caso)) / 10000.0);
    for (double v : valori)
        for (int decimali : {0, 1, 2, 3, 4, 6, 9})
            ASSERT_TRUE(stessiBit(arrotondaDecimali(v, decimali), arrotondaDalTesto(v, decimali)))
                << v << " a " << decimali << ": " << arrotondaDecimali(v, decimali) << " invece di "
                << arrotondaDalTesto(v, decimali);
}

TEST(Numeri, ValoreNumericoDelTesto)
{
    // The longest numeric start counts and the rest is ignored: "1.2.3" gives 1.2, and "3,5" gives
    // 3 because the comma is no decimal sign here. A text with no digits gives 0.
    const std::pair<const char *, double> casi[] = {
        {"12", 12},   {" 7 ", 7}, {"12abc", 12}, {"3.5", 3.5}, {"-4", -4},     {"+2", 2},
        {"1.2.3", 1.2}, {"abc", 0}, {"", 0},       {"-", 0},     {".", 0},      {"3,5", 3},
        {"0012", 12}, {"99999999999", 99999999999.0},
    };
    for (const auto &[testo, atteso] : casi)
        EXPECT_DOUBLE_EQ(valoreNumerico(QString::fromLatin1(testo)), atteso) << testo;
}

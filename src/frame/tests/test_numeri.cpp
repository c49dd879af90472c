#include "frame/core/numeri.h"

#include <QString>

#include <cmath>
#include <utility>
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
    const Caso casi[] = {
        {1.005, 2, 1.01},   {2.675, 2, 2.68},   {-1.005, 2, -1.01}, {0.125, 2, 0.13},
        {-0.125, 2, -0.13}, {0.004, 2, 0.0},    {-0.004, 2, 0.0},   {1500.5, 0, 1501.0},
        {-1500.5, 0, -1501.0}, {0.5, 0, 1.0},   {-0.5, 0, -1.0},    {0.49, 0, 0.0},
        {1234567.885, 2, 1234567.89}, {10.0 / 3.0, 2, 3.33},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(arrotondaDecimali(c.valore, c.decimali), c.atteso) << c.valore << " a " << c.decimali;
    EXPECT_FALSE(std::signbit(arrotondaDecimali(-0.001, 2)));
}

TEST(Numeri, ValoreNumericoDelTesto)
{
    const std::pair<const char *, double> casi[] = {
        {"12", 12},   {" 7 ", 7}, {"12abc", 12}, {"3.5", 3.5}, {"-4", -4},     {"+2", 2},
        {"1.2.3", 1.2}, {"abc", 0}, {"", 0},       {"-", 0},     {".", 0},      {"3,5", 3},
        {"0012", 12}, {"99999999999", 99999999999.0},
    };
    for (const auto &[testo, atteso] : casi)
        EXPECT_DOUBLE_EQ(valoreNumerico(QString::fromLatin1(testo)), atteso) << testo;
}

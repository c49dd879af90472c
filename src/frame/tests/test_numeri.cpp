#include "frame/core/numeri.h"

#include <cmath>
#include <gtest/gtest.h>

using tavrin::arrotondaDecimali;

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

/*
 * Checks how an integer becomes one letter followed by its last five digits, padded with zeros.
 */
#include "library/core/trasformacodcli.h"

#include <gtest/gtest.h>

using tavrin::trasformacodcli;

TEST(Trasformacodcli, LetteraECinqueCifre)
{
    struct Caso {
        int codice;
        const char *atteso;
    };
    // The letter turns from A to D at 99999, one before the hundred thousand, and to E at 200000.
    const Caso casi[] = {
        {0, "A00000"},      {42, "A00042"},     {99998, "A99998"}, {99999, "D99999"},
        {123456, "D23456"}, {199999, "D99999"}, {200000, "E00000"}, {250001, "E50001"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(trasformacodcli(c.codice), QString::fromUtf8(c.atteso)) << c.codice;
}

/*
 * Checks how amounts become text and are read back. Currency 1 has no decimals, while 2 and 7 have
 * two. The text for display groups thousands with dots, the text for editing drops them, and both
 * use a decimal comma, whereas the masks use comma and dot the other way round.
 */
#include "frame/core/mascheravaluta.h"

#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;

// The second argument removes the grouping commas and leaves the number of digits and decimals as
// it was.
TEST(MascheraValuta, MaschereDelleValute)
{
    EXPECT_EQ(GetMaskValuta(1), QStringLiteral("999,999,999,999"));
    EXPECT_EQ(GetMaskValuta(1, true), QStringLiteral("999999999999"));
    EXPECT_EQ(GetMaskValuta(2), QStringLiteral("9,999,999,999.99"));
    EXPECT_EQ(GetMaskValuta(2, true), QStringLiteral("9999999999.99"));
    EXPECT_EQ(GetMaskValuta(7), GetMaskValuta(2));
}

TEST(MascheraValuta, TestiInVisualizzazioneEInModifica)
{
    struct Caso {
        double valore;
        int valuta;
        const char *visualizzato;
        const char *modifica;
    };
    // Halves round up in size: 1500.5 in currency 1 gives 1.501, where rounding to even would give
    // 1.500.
    const Caso casi[] = {
        {1234567, 1, "1.234.567", "1234567"},   {1234.56, 2, "1.234,56", "1234,56"},
        {0, 1, "0", "0"},                       {0, 2, "0,00", "0,00"},
        {999, 1, "999", "999"},                 {1000, 1, "1.000", "1000"},
        {-1234.5, 2, "-1.234,50", "-1234,50"},  {1234567890.12, 2, "1.234.567.890,12", "1234567890,12"},
        {1500.5, 1, "1.501", "1501"},           {0.005, 2, "0,01", "0,01"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(testoValuta(c.valore, c.valuta, true), QString::fromUtf8(c.visualizzato)) << c.valore;
        EXPECT_EQ(testoValuta(c.valore, c.valuta, false), QString::fromUtf8(c.modifica)) << c.valore;
        // The two texts must also convert into each other directly, without the number.
        EXPECT_EQ(testoModificaValuta(QString::fromUtf8(c.visualizzato), c.valuta), QString::fromUtf8(c.modifica));
        EXPECT_EQ(testoVisualizzaValuta(QString::fromUtf8(c.modifica), c.valuta), QString::fromUtf8(c.visualizzato));
    }
}

TEST(MascheraValuta, LetturaDelTesto)
{
    double v = -1;
    EXPECT_TRUE(leggiValuta(QStringLiteral("1.234,56"), v));
    EXPECT_DOUBLE_EQ(v, 1234.56);
    // An empty text is a valid zero, not a failure.
    EXPECT_TRUE(leggiValuta(QStringLiteral(""), v));
    EXPECT_DOUBLE_EQ(v, 0.0);
    EXPECT_TRUE(leggiValuta(QStringLiteral("12,5"), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(leggiValuta(QStringLiteral("abc"), v));
    // Text that cannot be read as an amount comes back unchanged, so what was typed is not lost.
    EXPECT_EQ(testoVisualizzaValuta(QStringLiteral("abc"), 2), QStringLiteral("abc"));
}

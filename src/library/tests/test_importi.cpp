/*
 * Checks the money helpers: rounding, comparison, conversion, display texts, fixed-width digits
 * and rounded sums. Most rules are rows in a table of cases, each with its expected value.
 * Currency 1, the lira, works in whole units and the others at two decimals. Conversions read the
 * global arrayvaluta: the Valute fixture replaces it before a test and reloads it after, while the
 * last test swaps in the rows of a demo database and puts the old table back by hand.
 */
#include "frame/core/arrayfissi.h"
#include "frame/core/errori.h"
#include "frame/core/numeri.h"
#include "library/core/importi.h"
#include "frame/core/database_link.h"
#include "frame/core/risultato.h"
#include "schema/core/nuovaazienda.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Value in euro of one unit of the lira, as the currency table stores it (15 decimals).
const double cambioLira = arrotondaDecimali(1.0 / 1936.27, 15);

// Three usable currencies, one with rate 0 and one with a negative rate. Id 9 is left out of the
// table and stands for an unknown currency.
class Valute : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the assignment below, as the load sets arrayvaluta too; TearDown relies
        // on that to undo the change.
        caricaarrays();
        // Rows out of id order: currencies are found by id, never by position.
        arrayvaluta = Matrice{
            {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
            {QStringLiteral("Dollaro"), QStringLiteral("$"), 0.8, 3},
            {QStringLiteral("Lira"), QStringLiteral("L."), cambioLira, 1},
            {QStringLiteral("Nullo"), QStringLiteral("N"), 0.0, 4},
            {QStringLiteral("Negativo"), QStringLiteral("X"), -1.0, 5},
        };
    }
    void TearDown() override { caricaarrays(); }
};

} // namespace

TEST(Arrotonda, MetaLontanoDaZeroPerValuta)
{
    struct Caso {
        double importo;
        int valuta;
        double atteso;
    };
    // Values such as 1.005 and 2.675 are held as doubles slightly below the half, so plain scaling
    // and rounding could lose the cent; they must still go up to 1.01 and 2.68.
    const Caso casi[] = {
        // lire: no decimals
        {2.5, 1, 3.0}, {-2.5, 1, -3.0}, {1500.5, 1, 1501.0}, {-1500.5, 1, -1501.0},
        {0.5, 1, 1.0}, {-0.5, 1, -1.0}, {0.49, 1, 0.0}, {-0.49, 1, 0.0}, {1234567.4, 1, 1234567.0},
        // euro: two decimals
        {10.006, 2, 10.01}, {1.005, 2, 1.01}, {-1.005, 2, -1.01}, {2.675, 2, 2.68}, {0.125, 2, 0.13},
        {-0.125, 2, -0.13}, {0.015, 2, 0.02}, {-0.015, 2, -0.02}, {0.004, 2, 0.0}, {-0.004, 2, 0.0},
        {0.005, 2, 0.01}, {-0.005, 2, -0.01}, {1234567.885, 2, 1234567.89},
        // every other currency: two decimals too (never the id's value)
        {0.12345, 4, 0.12}, {-0.125, 4, -0.13}, {1.0005, 3, 1.0}, {1.005, 3, 1.01},
    };
    for (const Caso &c : casi) {
        EXPECT_DOUBLE_EQ(Arrotonda(c.importo, c.valuta), c.atteso) << c.importo << " valuta " << c.valuta;
        double variabile = c.importo;
        Arrotonda(variabile, c.valuta);
        EXPECT_DOUBLE_EQ(variabile, c.atteso) << c.importo << " valuta " << c.valuta;
        // -0.49 lire and -0.004 euro must become plain zero. The comparison above cannot tell -0.0
        // from 0.0, so the sign bit is read.
        EXPECT_FALSE(std::signbit(variabile) && variabile == 0.0) << c.importo;
    }
}

TEST(Importi, UnConfrontoEUnLimite)
{
    struct Caso {
        double a, b;
        int valuta;
        bool uguali;
    };
    // Both sides are rounded first: 1.005 and 1.01 are both 1.01, while 1.004 and 1.005 become
    // 1.00 and 1.01 although they lie closer together.
    const Caso casi[] = {
        {0.1 + 0.2, 0.3, 2, true},  {1.005, 1.01, 2, true},   {1.004, 1.005, 2, false},
        {-0.004, 0.0, 2, true},     {1000.4, 1000, 1, true},  {1000.5, 1000, 1, false},
        {12.344, 12.34, 3, true},   {12.345, 12.34, 3, false},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(stessoImporto(c.a, c.b, c.valuta), c.uguali) << c.a << " " << c.b << " valuta " << c.valuta;
    // The amount columns hold 15 significant digits: from 10^13 the cents would be lost.
    EXPECT_TRUE(importoRegistrabile(9999999999999.99));
    EXPECT_TRUE(importoRegistrabile(-9999999999999.99));
    EXPECT_FALSE(importoRegistrabile(1e13));
    EXPECT_FALSE(importoRegistrabile(-1e13));
    // Comparisons with NaN are false, so a check that merely looked for too large a value would
    // let it through.
    EXPECT_FALSE(importoRegistrabile(std::nan("")));
    EXPECT_FALSE(importoRegistrabile(INFINITY));
}

TEST(Arrotonda, IvaEMigliaia)
{
    struct Caso {
        double importo;
        int valuta;
        double iva;
        double mille;
    };
    // In lire ArrotondaIva goes up to the next whole: 10.2 to 11, -10.8 to -10. Arrotondamille
    // turns lire into thousands with the exact half going down: 1500 gives 1, 1501 gives 2, -1500
    // gives -2. In euro the first rounds to cents and the second to whole euro without dividing,
    // so 2.5 gives 3.
    const Caso casi[] = {
        {10.2, 1, 11.0, 0.0},      {-10.8, 1, -10.0, 0.0},  {10.0, 1, 10.0, 0.0},
        {100 * 0.07, 1, 7.0, 0.0},  // 7.000000000000001 is seven lire
        {-0.5, 1, 0.0, 0.0},       {1500, 1, 1500.0, 1.0},  {1501, 1, 1501.0, 2.0},
        {-1500, 1, -1500.0, -2.0}, {499, 1, 499.0, 0.0},    {999, 1, 999.0, 1.0},
        {2500, 1, 2500.0, 2.0},    {10.2, 2, 10.2, 10.0},   {10.205, 2, 10.21, 10.0},
        {2.5, 2, 2.5, 3.0},        {-2.5, 2, -2.5, -3.0},
    };
    for (const Caso &c : casi) {
        EXPECT_DOUBLE_EQ(ArrotondaIva(c.importo, c.valuta), c.iva) << c.importo << " valuta " << c.valuta;
        EXPECT_DOUBLE_EQ(Arrotondamille(c.importo, c.valuta), c.mille) << c.importo << " valuta " << c.valuta;
        EXPECT_FALSE(std::signbit(ArrotondaIva(c.importo, c.valuta)) && ArrotondaIva(c.importo, c.valuta) == 0.0);
    }
    double iva = 10.2;
    ArrotondaIva(iva, 1);
    EXPECT_EQ(iva, 11.0);
    double mille = 1501;
    Arrotondamille(mille, 1);
    EXPECT_EQ(mille, 2.0);
}

TEST_F(Valute, ConvertiValuta)
{
    struct Caso {
        double importo;
        int da, a;
        // Replaces the table's rate when given. One euro at 0.4 is 1 / 0.4 = 2.5 lire, rounded to
        // 3.
        std::optional<double> cambio;
        std::optional<double> atteso;  // nothing: no rate, the amount is never taken as it stands
    };
    // From lire to euro the amount is multiplied by the lira's rate, from euro to lire divided:
    // 1000 lire are about 0.516 and so 0.52, 0.001 euro are 1.936 lire and so 2. Equal ids return
    // the amount as it came, with no lookup, which is why 9 to 9 succeeds.
    const Caso casi[] = {
        {1936270, 1, 2, {}, 1000.0},
        {1000, 1, 2, {}, 0.52},
        {-1000, 1, 2, {}, -0.52},
        {500, 1, 2, {}, 0.26},
        {1, 2, 1, {}, 1936.0},
        {1000, 2, 1, {}, 1936270.0},
        {-1000, 2, 1, {}, -1936270.0},
        {0.4, 2, 1, {}, 775.0},       // below one euro
        {0.001, 2, 1, {}, 2.0},
        {1.0, 2, 1, 0.4, 3.0},        // 2.5 lire: half away from zero
        {-1.0, 2, 1, 0.4, -3.0},
        {0.01, 2, 2, {}, 0.01},
        {10.006, 2, 2, {}, 10.006},   // equal ids: not rounded
        {100, 3, 2, {}, 80.0},
        {0.05, 3, 2, 8.0, 0.01},      // 0.005 euro: half away from zero
        {-0.05, 3, 2, 8.0, -0.01},
        {100, 2, 9, {}, std::nullopt},  // id missing: no rate
        {100, 9, 2, {}, std::nullopt},
        {100, 9, 9, {}, 100.0},          // same currency: no rate needed
        {100, 1, 4, {}, std::nullopt},   // the table's rate is 0
    };
    for (const Caso &c : casi) {
        const std::optional<double> r = ConvertiValuta(c.importo, c.da, c.a, c.cambio);
        ASSERT_EQ(r.has_value(), c.atteso.has_value()) << c.importo << " da " << c.da << " a " << c.a;
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.atteso) << c.importo << " da " << c.da << " a " << c.a;
        }
        // Takes no rate, so it answers from the table; it agrees here because the rows that pass
        // their own rate also have usable table rates.
        EXPECT_EQ(convertibile(c.da, c.a), c.atteso.has_value()) << c.da << " a " << c.a;
    }
}

TEST_F(Valute, SenzaCambioSegnalato)
{
    azzeraErrore();
    EXPECT_FALSE(convertiOSegnala(100, 9, 2, QStringLiteral("pagamento non registrato.")));
    EXPECT_EQ(ultimoErrore().messaggio,
              QStringLiteral("La valuta 9 non risulta nella tabella delle valute: pagamento non registrato."));
    // The text names the side without a usable rate: 9 as the source above, 4 as the target here,
    // where the rate is 0.
    EXPECT_EQ(testoSenzaCambio(2, 4, QStringLiteral("x")), QStringLiteral("La valuta 4 non risulta nella tabella delle valute: x"));
    // A text in another currency without its rate is empty, the amount untouched.
    azzeraErrore();
    double importo = 100;
    EXPECT_EQ(VTOC(importo, 2, 9), QString());
    EXPECT_EQ(importo, 100.0);
    EXPECT_EQ(ultimoErrore().numero, ERR_CONTINUA);
    azzeraErrore();
}

TEST_F(Valute, CambioNulloONegativoRifiutato)
{
    struct Caso {
        int da, a;
        std::optional<double> cambio;
    };
    // A passed rate of 0 is refused and does not fall back on the table, unlike in
    // ConvertiValutaAtre. In the last case a positive 1.0 does not rescue two currencies whose
    // table rates are 0 and -1.
    const Caso casi[] = {
        {4, 2, {}}, {2, 4, {}}, {5, 2, {}}, {2, 5, {}}, {2, 1, 0.0}, {2, 1, -2.0}, {4, 5, 1.0},
    };
    for (const Caso &c : casi) {
        EXPECT_FALSE(ConvertiValuta(100, c.da, c.a, c.cambio).has_value()) << c.da << " a " << c.a;
    }
    EXPECT_FALSE(ConvertiValuta(100, 9, 2).has_value());
    EXPECT_EQ(ConvertiValuta(100, 3, 2), 80.0);
    EXPECT_EQ(ConvertiValuta(100, 4, 4), 100.0);
}

TEST_F(Valute, ConvertiValutaAtre)
{
    // The rate goes in and out: 0 asks for the source's table rate, which is written back, and a
    // positive value is used as given.
    double cambio = 0.0;
    EXPECT_DOUBLE_EQ(ConvertiValutaAtre(100, 3, 2, cambio).value_or(-1), 80.0);
    EXPECT_DOUBLE_EQ(cambio, 0.8);  // the source's rate written back

    cambio = 0.75;
    EXPECT_DOUBLE_EQ(ConvertiValutaAtre(100, 3, 2, cambio).value_or(-1), 75.0);
    EXPECT_DOUBLE_EQ(cambio, 0.75);

    cambio = 0.0;
    EXPECT_DOUBLE_EQ(ConvertiValutaAtre(100, 3, 1, cambio).value_or(-1), 154902.0);  // 80 euro in lire: 154901.6

    cambio = 0.123456789;
    // The result keeps these five decimals even though the target is the euro: 0.12346, not 0.12.
    EXPECT_DOUBLE_EQ(ConvertiValutaAtre(1, 3, 2, cambio).value_or(-1), 0.12346);  // transit value at 5 decimals

    cambio = 0.0;
    EXPECT_DOUBLE_EQ(ConvertiValutaAtre(100, 2, 2, cambio).value_or(-1), 100.0);
    EXPECT_EQ(cambio, 0.0);

    cambio = 0.0;
    EXPECT_FALSE(ConvertiValutaAtre(100, 9, 2, cambio));  // source missing
    EXPECT_EQ(cambio, 0.0);

    // Refused rates: no amount.
    cambio = -1.0;
    EXPECT_FALSE(ConvertiValutaAtre(100, 3, 2, cambio));
    cambio = 0.0;
    EXPECT_FALSE(ConvertiValutaAtre(100, 4, 2, cambio));  // the table's rate is 0
    EXPECT_EQ(cambio, 0.0);
    // The given rate covers the source alone; the way through the euro still needs a usable table
    // rate for the target.
    cambio = 0.5;
    EXPECT_FALSE(ConvertiValutaAtre(100, 3, 4, cambio));  // target rate 0
    EXPECT_FALSE(ConvertiValutaAtre(100, 3, 5, cambio));  // target rate negative
}

TEST(Importi, PercentualiECentesimi)
{
    EXPECT_DOUBLE_EQ(CalPercento(200, 22), 44.0);
    EXPECT_DOUBLE_EQ(CalPercento(10, 4.5), 0.45);
    EXPECT_EQ(CalPercento(200, 0), 0.0);
    EXPECT_EQ(CalPercento(200, -5), 0.0);
    EXPECT_DOUBLE_EQ(Scorpora(122, 22), 100.0);
    EXPECT_DOUBLE_EQ(Scorpora(100, 0), 100.0);

    struct Caso {
        double importo, atteso;
    };
    // One cent of either sign is wiped, within a tolerance for the tail a subtraction leaves;
    // 0.011 and 0.02 must pass untouched.
    const Caso casi[] = {
        {0.01, 0.0}, {-0.01, 0.0}, {0.0, 0.0}, {0.02, 0.02}, {-0.02, -0.02},
        {1.01 - 1.0, 0.0},  // a residue of one cent held as 0.010000000000000009
        {0.011, 0.011},     {150.0, 150.0},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(AzzeraCentesimo(c.importo), c.atteso) << c.importo;
}

TEST_F(Valute, VTOC)
{
    struct Caso {
        double importo;
        int da, a;
        bool punti, zero;
        const char *atteso;
    };
    // The amount is rounded before it is judged and grouped: 999999.5 lire become 1.000.000 with
    // two dots, and -0.004 euro count as zero, so they give an empty text or 0,00.
    const Caso casi[] = {
        {0, 2, 2, false, false, ""},
        {0, 2, 2, true, false, ""},
        {0, 2, 2, false, true, "0,00"},
        {0, 1, 1, false, true, "0"},
        {999999.5, 2, 2, false, false, "999999,50"},
        {999999.5, 2, 2, true, false, "999.999,50"},
        {999999.5, 1, 1, true, false, "1.000.000"},
        {-1500, 2, 2, true, false, "-1.500,00"},
        {1234567, 1, 1, true, false, "1.234.567"},
        {1234567, 1, 1, false, false, "1234567"},
        {1234.56, 2, 2, true, false, "1.234,56"},
        {-0.05, 2, 2, true, false, "-0,05"},
        {0.05, 2, 2, true, false, "0,05"},
        {-0.004, 2, 2, false, true, "0,00"},  // never "-0,00"
        {-0.004, 2, 2, false, false, ""},
        {0.5, 1, 1, false, false, "1"},
        {-0.5, 1, 1, false, false, "-1"},
        {10.006, 3, 3, false, false, "10,01"},  // every currency but the lira shows two decimals
        {1936270, 1, 2, true, false, "1.000,00"},
        {1000, 2, 1, true, false, "1.936.270"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(VTOC(c.importo, c.da, c.a, c.punti, c.zero), QString::fromUtf8(c.atteso)) << c.importo;
    }

    double importo = 1936270;
    EXPECT_EQ(VTOC(importo, 1, 2, true), "1.000,00");
    EXPECT_DOUBLE_EQ(importo, 1000.0);  // the converted amount is written back
    importo = 12.345;
    EXPECT_EQ(VTOC(importo, 2, 2), "12,35");
    EXPECT_EQ(importo, 12.345);  // same currency: left alone
}

TEST(Importi, MettiPunti)
{
    struct Caso {
        const char *testo, *atteso;
    };
    // Groups are counted leftwards from the comma, or from the end without one; the sign and the
    // decimals do not count, so -1500 gets one dot and 999,99 none.
    const Caso casi[] = {
        {"123", "123"},          {"200000", "200.000"},     {"-12345,67", "-12.345,67"},
        {"999999,50", "999.999,50"}, {"-1500", "-1.500"},   {"999,99", "999,99"},
        {"1234", "1.234"},       {"1000000", "1.000.000"}, {"1234567", "1.234.567"},
        {"0,05", "0,05"},        {"-0,05", "-0,05"},        {"", ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MettiPunti(QString::fromUtf8(c.testo)), QString::fromUtf8(c.atteso)) << c.testo;
}

TEST(Importi, MostraDareAvere)
{
    struct Caso {
        double importo;
        int valuta;
        bool lato, meno;
        const char *atteso;
    };
    // lato adds D or A from the sign and meno keeps the minus, independently: -1500 with both is
    // -1.500,00 A. An amount that rounds to zero, such as 0.004, gives an empty text with no
    // letter.
    const Caso casi[] = {
        {-1500, 2, true, false, "1.500,00 A"},
        {-1500, 2, false, true, "-1.500,00"},
        {-1500, 2, true, true, "-1.500,00 A"},
        {1500, 2, true, false, "1.500,00 D"},
        {1500, 2, false, false, "1.500,00"},
        {0, 2, true, false, ""},
        {0, 1, true, true, ""},
        {0.004, 2, true, false, ""},
        {1234567, 1, true, false, "1.234.567 D"},
        {-1234567.4, 1, true, false, "1.234.567 A"},
        {1234.56, 2, false, false, "1.234,56"},
        {-0.05, 2, true, false, "0,05 A"},
        {-0.05, 2, false, true, "-0,05"},
        {0.5, 1, true, false, "1 D"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MostraDareAvere(c.importo, c.valuta, c.lato, c.meno), QString::fromUtf8(c.atteso)) << c.importo;
    EXPECT_EQ(MostraDareAvere(-1500, 2), "1.500,00 A");
}

TEST(Importi, MostraDareAvere2)
{
    struct Caso {
        double importo;
        int valuta;
        const char *lettera;
        bool mostrata, senzaPiu;
        const char *atteso;
    };
    // Here the letter is given and does not follow the sign. A attaches without a space and puts a
    // plus before a positive amount unless senzaPiu is true; D has a space and no plus. Hiding the
    // letter keeps the plus, and zero is printed, without a plus.
    const Caso casi[] = {
        {1500, 2, "D", true, false, "1.500,00 D"},
        {-1500, 2, "D", true, false, "-1.500,00 D"},
        {1500, 2, "D", false, false, "1.500,00"},
        {1500, 2, "A", true, false, "+1.500,00A"},
        {1500, 2, "A", true, true, "1.500,00A"},
        {-1500, 2, "A", true, false, "-1.500,00A"},
        {1500, 1, "A", false, false, "+1.500"},
        {0, 2, "D", true, false, "0,00 D"},
        {0, 1, "A", true, false, "0A"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MostraDareAvere2(c.importo, c.valuta, QString::fromUtf8(c.lettera), c.mostrata, c.senzaPiu),
                  QString::fromUtf8(c.atteso))
            << c.importo << c.lettera;
}

TEST(Importi, TestiBrevi)
{
    EXPECT_EQ(Blankperzero(0), "");
    EXPECT_EQ(Blankperzero(42), "42");
    EXPECT_EQ(Blankperzero(2.5), "3");
    EXPECT_EQ(Blankperzero(-7), "-7");
    // The width is a minimum: 7 is padded to 007, 123 stays whole in width 2, and 2.5 is rounded
    // to 3 before padding.
    EXPECT_EQ(NumToString(7, 3), "007");
    EXPECT_EQ(NumToString(5, 1), "5");
    EXPECT_EQ(NumToString(123, 2), "123");
    EXPECT_EQ(NumToString(2.5, 2), "03");
    EXPECT_EQ(NumToString(2012, 4).right(2), "12");
    EXPECT_EQ(GetMaskValuta(), "999,999,999,999");
    EXPECT_EQ(GetMaskValuta(1, true), "999999999999");
    EXPECT_EQ(GetMaskValuta(2), "9,999,999,999.99");
    EXPECT_EQ(GetMaskValuta(3, true), "9999999999.99");
    EXPECT_EQ(GetSimbolValuta(1), "L.");
    EXPECT_EQ(GetSimbolValuta(2), "E.");
    EXPECT_EQ(GetSimbolValuta(3), "E.");
}

TEST(Importi, CifreAdAmpiezzaFissa)
{
    struct Caso {
        double numero;
        int larghezza, decimali;
        const char *atteso;
    };
    // With decimali 1 the number is written in hundredths, two digits and not one: 12.345 gives
    // 1234, while 0 rounds to whole units. A number too long keeps its last digits, 1234567 in 5
    // being 34567, and the zeros go before a minus sign, as in 00-5.
    const Caso casi[] = {
        {12.345, 9, 1, "000001234"},      // hundredths, truncated
        {12.6, 5, 0, "00013"},
        {12.5, 5, 0, "00013"},
        {0.29, 9, 1, "000000029"},        // 28.999999999999996 hundredths are 29
        {1234567.89, 9, 1, "123456789"},
        {4.2, 5, 0, "00004"},
        {-5, 4, 0, "00-5"},
        {1234567, 5, 0, "34567"},
        {0, 3, 0, "000"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(adattanuminchar(c.numero, c.larghezza, c.decimali), QString::fromUtf8(c.atteso)) << c.numero;

    EXPECT_EQ(AdattaCharANum(QStringLiteral("123"), 5), "00123");
    // Trailing spaces are dropped before the zeros are added; otherwise the text would already
    // fill the five places.
    EXPECT_EQ(AdattaCharANum(QStringLiteral("123  "), 5), "00123");
    EXPECT_EQ(AdattaCharANum(QStringLiteral("1234567"), 5), "34567");
    EXPECT_EQ(AdattaCharANum(QString(), 3), "000");
}

namespace {

// Balance sums round every amount to its currency and the total: the doubles' tails never make
// two equal sides differ, and a lira amount loses its fraction before it is added.
TEST(SommaArrotondata, ArrotondaOgniImportoEIlTotale)
{
    struct Caso {
        const char *nome;
        QList<ImportoInValuta> importi;
        int valutaTotale;
        double atteso;
    };
    // Rounding comes before adding: two half cents are 0.01 + 0.01 = 0.02, where the raw sum gives
    // 0.01. With a negative, -0.01 + 1.00 = 0.99.
    const Caso casi[] = {
        {"decimi in euro", {{0.1, VALUTA_EURO}, {0.2, VALUTA_EURO}}, VALUTA_EURO, 0.3},
        {"mezzi centesimi", {{0.005, VALUTA_EURO}, {0.005, VALUTA_EURO}}, VALUTA_EURO, 0.02},
        {"negativi", {{-0.005, VALUTA_EURO}, {1.004, VALUTA_EURO}}, VALUTA_EURO, 0.99},
        {"lire", {{1000.4, VALUTA_LIRA}, {999.5, VALUTA_LIRA}}, VALUTA_LIRA, 2000},
        {"nessuno", {}, VALUTA_EURO, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Exact equality holds because the total is rounded as well, which brings it to the same
        // double as the literal.
        EXPECT_EQ(SommaArrotondata(c.importi, c.valutaTotale), c.atteso);
    }
}

TEST(SommaArrotondata, SulleRigheDiUnRisultato)
{
    Risultato r(QStringLiteral("righe"), {{QStringLiteral("importo"), TipoColonna::Numero},
                                          {QStringLiteral("valuta"), TipoColonna::Intero},
                                          {QStringLiteral("segno"), TipoColonna::Testo}});
    r.impostaModificabile(true);
    ASSERT_TRUE(r.aggiungi({0.1, 2, QStringLiteral("D")}));
    ASSERT_TRUE(r.aggiungi({0.2, 2, QStringLiteral("D")}));
    ASSERT_TRUE(r.aggiungi({0.3, 2, QStringLiteral("A")}));
    ASSERT_TRUE(r.aggiungi({1500.6, 1, QStringLiteral("A")}));
    auto lato = [](const char *s) {
        return [s](const RigaRisultato &riga) { return riga.testo(QStringLiteral("segno")) == QLatin1String(s); };
    };
    const double dare = SommaArrotondata(r, QStringLiteral("importo"), VALUTA_EURO, lato("D"));
    const double avere = SommaArrotondata(r, QStringLiteral("importo"), QStringLiteral("valuta"), VALUTA_EURO,
                                          [](const RigaRisultato &riga) {
                                              // The lira row is also an A, and amounts are not
                                              // converted before adding, so without this condition
                                              // 1500.6 would land in the euro total.
                                              return riga.testo(QStringLiteral("segno")) == QLatin1String("A") &&
                                                     riga.intero(QStringLiteral("valuta")) == VALUTA_EURO;
                                          });
    EXPECT_EQ(dare, avere);  // 0.1 + 0.2 is not 0.3 as doubles
    // Each row at its own decimals (0.1 + 0.2 + 0.3 + 1501), the total to the whole lira.
    EXPECT_EQ(SommaArrotondata(r, QStringLiteral("importo"), QStringLiteral("valuta"), VALUTA_LIRA), 1502.0);
}

} // namespace

// The demo company's currency table converts as the rest of the program reads it: the rate is
// the value in euro of one unit, so 1,936,270 lire are 1,000.00 euro and back.
TEST(TabellaValute, QuellaDellAziendaDemoConverteLeLire)
{
    // Declared before link, so the folder is removed after the connection is destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(creaAziendaDemo(dir.path(), 2012));
    database_link link;
    ASSERT_TRUE(link.connettidatabase(QDir(dir.path()).filePath(FILE_AZIENDA), false, false));
    // The column order is that of arrayvaluta, name, symbol, rate and id, because the loop copies
    // by position.
    std::unique_ptr<Risultato> r = link.eseguiquery2(
        QStringLiteral("SELECT nome, simbolo, cambio, id_valuta FROM czelnor.fvalute ORDER BY id_valuta"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe(), 2);
    // The assertions that can stop the test come before this swap; from here on a failed check
    // lets the test continue, so the old table is put back.
    const Matrice prima = arrayvaluta;
    arrayvaluta.clear();
    for (int i = 0; i < r->righe(); ++i)
        arrayvaluta.append(QVariantList{r->valore(i, 0), r->valore(i, 1), r->valore(i, 2), r->valore(i, 3)});
    EXPECT_DOUBLE_EQ(ConvertiValuta(1936270, 1, 2).value_or(-1), 1000.0);
    EXPECT_DOUBLE_EQ(ConvertiValuta(1000, 2, 1).value_or(-1), 1936270.0);
    EXPECT_DOUBLE_EQ(ConvertiValuta(100000, 1, 2).value_or(-1), 51.65);
    arrayvaluta = prima;
}

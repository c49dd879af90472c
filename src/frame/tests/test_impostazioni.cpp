/*
 * Checks the Italian form of dates, times and numbers, first through the program's own functions
 * and then through the default QLocale. The last test looks at the C library, which has to keep
 * the plain "C" number rules although Qt speaks Italian. The tests on QLocale and on the C library
 * read process-wide state, so a test that changes either locale must put it back.
 */
#include "frame/core/impostazioni.h"

#include <QLocale>
#include <QTime>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(Impostazioni, DateGiornoMeseAnnoConTrattino)
{
    EXPECT_EQ(formatoData(QDate(2012, 3, 7)), "07-03-2012");
    EXPECT_EQ(formatoData(QDate(1999, 12, 31)), "31-12-1999");
    EXPECT_EQ(formatoData(QDate()), "");
    EXPECT_EQ(mascheraData(), "dd-MM-yyyy");
}

// Day-first text is read with a dash, slash or point and with or without leading zeros; year-first
// text and outer blanks are accepted too. 31-02-2012 gives a null date instead of rolling over
// into March.
TEST(Impostazioni, DateLetteInOgniForma)
{
    const struct {
        const char *testo;
        QDate attesa;
    } casi[] = {
        {"07-03-2012", QDate(2012, 3, 7)}, {"7/3/2012", QDate(2012, 3, 7)}, {"07.03.2012", QDate(2012, 3, 7)},
        {"2012-03-07", QDate(2012, 3, 7)}, {" 31-12-1999 ", QDate(1999, 12, 31)}, {"31-02-2012", QDate()},
        {"", QDate()},                    {"domani", QDate()},
    };
    for (const auto &c : casi)
        EXPECT_EQ(leggiData(QString::fromLatin1(c.testo)), c.attesa) << c.testo;
}

TEST(Impostazioni, OraDiVentiquattroOreSenzaSecondi)
{
    // Seconds are cut, not rounded: 15:04:59 stays 15:04.
    EXPECT_EQ(formatoOra(QTime(15, 4, 59)), "15:04");
    EXPECT_EQ(formatoOra(QTime(0, 0)), "00:00");
    // A null time gives empty text, while midnight is a valid time and prints as 00:00.
    EXPECT_EQ(formatoOra(QTime()), "");
}

TEST(Impostazioni, NumeriConVirgolaEPuntoDelleMigliaia)
{
    // The default is two decimals, so .891 becomes ,89; the second argument changes that, and 0
    // drops the comma as well.
    EXPECT_EQ(formatoNumero(1234567.891), "1.234.567,89");
    EXPECT_EQ(formatoNumero(0.5), "0,50");
    EXPECT_EQ(formatoNumero(-1234.5), "-1.234,50");
    EXPECT_EQ(formatoNumero(1234567, 0), "1.234.567");
}

TEST(Impostazioni, LocalePredefinitoItaliano)
{
    // applicaImpostazioni ran at the start of the test program.
    const QLocale l;
    EXPECT_EQ(l.language(), QLocale::Italian);
    EXPECT_EQ(l.decimalPoint(), ",");
    EXPECT_EQ(l.groupSeparator(), ".");
    EXPECT_EQ(l.firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(l.toString(1234.5, 'f', 2), "1.234,50");
    bool ok = false;
    EXPECT_DOUBLE_EQ(l.toDouble(QStringLiteral("1.234,56"), &ok), 1234.56);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(l.timeFormat(QLocale::ShortFormat).contains(QLatin1String("AP"), Qt::CaseInsensitive));
}

TEST(Impostazioni, LibreriaCNonSegueLeImpostazioniDelSistema)
{
    // With a null second argument setlocale just reads the current setting.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char testo[32];
    // A comma locale would print "1234,50" here, and strtod below would stop at the point and
    // return 2.
    std::snprintf(testo, sizeof testo, "%.2f", 1234.5);
    EXPECT_STREQ(testo, "1234.50");
    EXPECT_DOUBLE_EQ(std::strtod("2.75", nullptr), 2.75);
}

// Due dates, display values and the month and quarter tables.
#include "frame/core/datigen.h"
#include "library/core/datepartite.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Days are added first and the month-end move follows: 15 January 2011 plus 30 is 14 February,
// which becomes 28 February when finemese is true. In 1900, a common year, 20 February plus 10
// lands on 2 March and so moves to 31 March.
TEST(DatePartite, ScadenzaFutura)
{
    struct Caso {
        int giorni;
        QDate inizio;
        bool finemese;
        QDate attesa;
    } casi[] = {
        {30, QDate(2011, 1, 15), true, QDate(2011, 2, 28)},  {30, QDate(2012, 1, 15), true, QDate(2012, 2, 29)},
        {30, QDate(2011, 1, 15), false, QDate(2011, 2, 14)}, {30, QDate(2012, 1, 15), false, QDate(2012, 2, 14)},
        {60, QDate(2011, 1, 15), true, QDate(2011, 3, 31)},  {0, QDate(2011, 4, 2), true, QDate(2011, 4, 30)},
        {10, QDate(1900, 2, 20), true, QDate(1900, 3, 31)},  {9, QDate(2000, 2, 20), true, QDate(2000, 2, 29)},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(faiscadfutura(c.giorni, c.inizio, c.finemese), c.attesa) << qPrintable(c.inizio.toString());
}

TEST(DatePartite, ValoriDelleGriglie)
{
    const QDate oggi(2012, 6, 15);
    EXPECT_EQ(FaiPagSiNo(true), QStringLiteral("SI"));
    EXPECT_EQ(FaiPagSiNo(false), QStringLiteral("NO"));
    // A first date gone by is enough for SI although the second is a month ahead; the true flag in
    // the next call empties the answer. A date equal to today already counts as due.
    EXPECT_EQ(FaiScadSiNo(oggi.addDays(-1), oggi.addMonths(1), false, oggi), QStringLiteral("SI"));
    EXPECT_EQ(FaiScadSiNo(oggi.addDays(-1), oggi.addMonths(1), true, oggi), QString());
    EXPECT_EQ(FaiScadSiNo(QDate(), oggi, false, oggi), QStringLiteral("SI"));
    EXPECT_EQ(FaiScadSiNo(oggi.addDays(1), QDate(), false, oggi), QString());
    EXPECT_EQ(FaiScadSiNo(QDate(), QDate(), false, oggi), QString());

    // A valid second date wins over the first, and the true flag gives a null date even with both
    // set.
    EXPECT_EQ(RendiDataScad(QDate(2012, 1, 1), QDate(2012, 2, 1), false), QDate(2012, 2, 1));
    EXPECT_EQ(RendiDataScad(QDate(2012, 1, 1), QDate(), false), QDate(2012, 1, 1));
    EXPECT_EQ(RendiDataScad(QDate(2012, 1, 1), QDate(2012, 2, 1), true), QDate());
    // With the flag false, a second date already past gives a null date and a future one is
    // returned; with the flag true the first date comes back.
    EXPECT_EQ(RendiDataScad2(oggi.addDays(-3), oggi.addDays(-1), false, oggi), QDate());
    EXPECT_EQ(RendiDataScad2(oggi.addDays(-3), oggi.addDays(5), false, oggi), oggi.addDays(5));
    EXPECT_EQ(RendiDataScad2(oggi.addDays(2), oggi.addDays(5), true, oggi), oggi.addDays(2));

    // The highlight needs both flags false and the value 2; the next three calls break one
    // condition at a time and get a default colour. The parentheses keep the macro from splitting
    // the brace list at its commas.
    EXPECT_EQ(GetColoreSaldato(false, false, 2), (ColoreRGB{243, 255, 148}));
    EXPECT_EQ(GetColoreSaldato(true, false, 2), ColoreRGB{});
    EXPECT_EQ(GetColoreSaldato(false, true, 3), ColoreRGB{});
    EXPECT_EQ(GetColoreSaldato(false, false, 1), ColoreRGB{});
    EXPECT_EQ(RendiPagContest(2, false, true), QStringLiteral("sc"));
    EXPECT_EQ(RendiPagContest(2, true, true), QString());
    EXPECT_EQ(RendiPagContest(1, false, true), QString());

    EXPECT_EQ(AnnoDataCorto(QDate(2011, 3, 5)), QStringLiteral("05-03-11"));
    EXPECT_EQ(DataGGMMAAAA(QDate(2011, 3, 5)), QStringLiteral("05032011"));
    // A null date gives five zeros, not the eight characters of a real date.
    EXPECT_EQ(DataGGMMAAAA(QDate()), QStringLiteral("00000"));
}

// The count includes the due date itself: from 30 June, a date 14 days back is day 15 and earns
// one star, 13 days back earns none, 29 days back is day 30 and earns two. With riba true and
// qualecont 9, day 9 already earns one.
TEST(DatePartite, SegniDiScaduto)
{
    const QDate oggi(2012, 6, 30);
    struct Caso {
        // Kind 1 reads scad1 and does not fall back on scad2, even one 40 days old. Kind 2 takes
        // scad2, then documento when scad2 is null.
        int tipodata;
        QDate scad1, scad2, documento;
        bool riba;
        int qualecont;
        const char *atteso;
    } casi[] = {
        {1, oggi, QDate(), QDate(), false, 2, ""},              // day 1
        {1, oggi.addDays(-14), QDate(), QDate(), false, 2, "*"},  // day 15
        {1, oggi.addDays(-13), QDate(), QDate(), false, 2, ""},
        {1, oggi.addDays(-29), QDate(), QDate(), false, 2, "**"},  // day 30
        {1, oggi.addDays(-8), QDate(), QDate(), true, 9, "*"},     // day 9 with the bank receipt
        {1, oggi.addDays(-8), QDate(), QDate(), true, 2, ""},
        {1, oggi.addDays(1), QDate(), QDate(), false, 2, ""},      // not yet due
        {1, QDate(), oggi.addDays(-40), QDate(), false, 2, ""},    // kind 1 without a first date
        {2, oggi.addDays(-40), oggi.addDays(-2), QDate(), false, 2, ""},  // the second date counts
        {2, QDate(), QDate(), oggi.addDays(-20), false, 2, "*"},    // else the document's
        {2, QDate(), QDate(), QDate(), false, 2, ""},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(CntlTempoScaduto(c.tipodata, c.scad1, c.scad2, c.documento, c.riba, c.qualecont, oggi),
                  QString::fromLatin1(c.atteso))
            << qPrintable(c.scad1.toString()) << " " << c.tipodata;
}

TEST(DatePartite, MesiETrimestri)
{
    struct Caso {
        int anno, indice;
        bool trimestre;
        QDate da, a;
    } casi[] = {
        {2000, 2, false, QDate(2000, 2, 1), QDate(2000, 2, 29)}, {2011, 2, false, QDate(2011, 2, 1), QDate(2011, 2, 28)},
        {2100, 2, false, QDate(2100, 2, 1), QDate(2100, 2, 28)}, {2011, 4, false, QDate(2011, 4, 1), QDate(2011, 4, 30)},
        {2011, 12, false, QDate(2011, 12, 1), QDate(2011, 12, 31)}, {2011, 1, true, QDate(2011, 1, 1), QDate(2011, 3, 31)},
        {2011, 2, true, QDate(2011, 4, 1), QDate(2011, 6, 30)},  {2011, 3, true, QDate(2011, 7, 1), QDate(2011, 9, 30)},
        {2011, 4, true, QDate(2011, 10, 1), QDate(2011, 12, 31)},
    };
    for (const Caso &c : casi) {
        // The dates start null and periodo at 0, values absent from the table, so a call that
        // wrote nothing would fail the checks.
        QDate da, a;
        int periodo = 0;
        if (c.trimestre)
            datetrimestri(c.indice, da, a, &periodo, c.anno);
        else
            datemesi(c.indice, da, a, &periodo, c.anno);
        EXPECT_EQ(da, c.da);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(periodo, c.indice);
    }
    // Out of range: the dates stay, the index is handed back.
    QDate da(2011, 5, 5), a(2011, 6, 6);
    int periodo = 0;
    datemesi(13, da, a, &periodo, 2011);
    // The null pointer is accepted and leaves periodo at the 13 stored by the month call.
    datetrimestri(0, da, a, nullptr, 2011);
    EXPECT_EQ(da, QDate(2011, 5, 5));
    EXPECT_EQ(a, QDate(2011, 6, 6));
    EXPECT_EQ(periodo, 13);
}

TEST(DatePartite, AnnoDiUnaDataDigitata)
{
    AmbienteAzienda ambiente(2, 2012);
    ASSERT_TRUE(ambiente.valido());
    odatigen->puntaesercizio(2012);
    EXPECT_EQ(CntlAnnoData(QDate()), 0);  // nothing said
    EXPECT_EQ(CntlAnnoData(QDate(2012, 5, 1), 1), 2012);
    EXPECT_EQ(CntlAnnoData(QDate(2013, 5, 1), -1), 2013);
    EXPECT_EQ(CntlAnnoData(QDate(1900, 5, 1), 1900), 1900);
    RisponditoreScriptato risposte;
    // The four calls below must raise the question, and each has one S queued: 1989 alone, 2011
    // with 1 and with -1, 1899 with 1900. The typed year is returned even so. The calls above run
    // before the responder exists and expect no question.
    for (int i = 0; i < 4; ++i)
        risposte.poi(QStringLiteral("S"), QStringLiteral("Controllare l'anno indicato"));
    EXPECT_EQ(CntlAnnoData(QDate(1989, 5, 1)), 1989);
    EXPECT_EQ(CntlAnnoData(QDate(2011, 5, 1), 1), 2011);
    EXPECT_EQ(CntlAnnoData(QDate(2011, 5, 1), -1), 2011);
    EXPECT_EQ(CntlAnnoData(QDate(1899, 5, 1), 1900), 1899);
    // The current year's months.
    QDate da, a;
    // No year is passed, so the month is taken in the 2012 set up above, a leap year.
    datemesi(2, da, a);
    EXPECT_EQ(a, QDate(2012, 2, 29));
}

} // namespace

/*
 * Checks the depreciation plan of an asset card against hand-worked figures, and the check that
 * names a card's missing datum. Each plan test builds a card with `scheda` and rules with
 * `regole`, then hands both to `calcolapiano` with a list of rows that serves as input and output:
 * stored rows go in, and the computed plan comes back in the same list. The returned result
 * carries the fund, the end year, an optional year to write on the card, a notice and the
 * `completo` flag, which the tests check before they trust the figures. The table test sends its
 * cases through `confronta`; the others look at single rules.
 */
#include "assets/core/pianoammortamento.h"
#include "frame/core/numeri.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The fixed lira conversion rate: a cost of 10000000 lire becomes 5164.57 euro, the base expected
// in the mixed-currency cases.
const double LIRE_PER_EURO = 1936.27;

// A complete euro card: cost, effective rate, first-year share, months, start date.
SchedaCespite scheda(double costo, double perceff, double percprimo, double mesi, QDate dataacq,
                     const std::function<void(SchedaCespite &)> &altro = {})
{
    // The defaults pass the card check as they stand, so a test that changes one field knows that
    // field causes the outcome.
    SchedaCespite s;
    // The same id as in `memorizzata`, so stored rows belong to this card; `confronta` expects it
    // on the kept rows too.
    s.bene_id = 7;
    s.tipoamto = 1;
    s.modif = 1;
    s.perceff = perceff;
    s.percprimo = percprimo;
    s.costo = costo;
    s.dataacq = dataacq;
    s.mesi = mesi;
    s.contopatri = QStringLiteral("101001");
    s.contofondo = QStringLiteral("201001");
    s.contocosto = QStringLiteral("301001");
    s.contoinde = QStringLiteral("301002");
    s.valutabene = 2;
    // Runs after the defaults so that it can override them. The test for an empty function is
    // needed because calling an empty `std::function` throws.
    if (altro)
        altro(s);
    return s;
}

// By default the current year equals the last year of the plan. Cases about the end year must set
// `esercur` themselves, because the end year reported depends on how the two compare.
RegolePiano regole(int modo, int ultimoanno, const std::function<void(RegolePiano &)> &altro = {})
{
    RegolePiano r;
    r.modo = modo;
    r.ultimoanno = ultimoanno;
    r.esercur = ultimoanno;
    // The result is not rounded here, and it is optional so that a test can supply a rate that is
    // not known.
    r.lireineuro = [](double lire) { return std::optional<double>(lire / LIRE_PER_EURO); };
    if (altro)
        altro(r);
    return r;
}

// One expected row: year, rate, quota, fund, deductible and non-deductible residuals, base.
struct Attesa {
    int eserc;
    double perc;
    double quota;
    double fondo;
    double residsi;
    double residno;
    double costoeserc;
};

// Rate and base matter when a year is closed on the card. With `esercstop` 2011, the 2011 row
// stored as 150 at 15 % is kept although the card says 20 %, while the 2010 row stored as 50 at 5
// % comes out as 100 at 10 %, the first-year figure.
RigaPiano memorizzata(qint64 id, int eserc, double quota, double perc = 0, double costoeserc = 0)
{
    RigaPiano r;
    r.id_mov = id;
    r.id_bene = 7;
    r.eserc = eserc;
    r.quota = quota;
    r.perc = perc;
    r.costoeserc = costoeserc;
    return r;
}

// Input and expected outcome of one plan. `annofine` 0 means that no end year is reported, and
// `fondo` is in the currency of the last row. `eliminate` stands last with a default so that cases
// without a sale can leave it out.
struct Caso {
    const char *nome;
    SchedaCespite scheda;
    RegolePiano regole;
    QList<RigaPiano> memorizzate;
    double annofine;
    double fondo;
    QList<Attesa> righe;  // the rows kept (not dropped), in order
    int eliminate = 0;    // stored rows dropped for a sale
};

// A failed ASSERT leaves only this function, so the loop that calls it still goes on to the next
// case.
void confronta(const Caso &c)
{
    SCOPED_TRACE(c.nome);
    // A working copy, because the calculation changes the list in place and the case is const.
    QList<RigaPiano> righe = c.memorizzate;
    const RisultatoPiano r = calcolapiano(c.scheda, righe, c.regole);
    ASSERT_TRUE(r.completo);
    EXPECT_EQ(r.annofine, c.annofine);
    EXPECT_TRUE(importiUguali(r.fondo, c.fondo, 2)) << r.fondo;
    QList<RigaPiano> tenute;
    int eliminate = 0;
    for (const RigaPiano &x : righe) {
        // Rows dropped for a sale stay in the list with a flag instead of being removed, so they
        // are counted apart before the kept rows are compared by position.
        if (x.eliminata)
            ++eliminate;
        else
            tenute.append(x);
    }
    EXPECT_EQ(eliminate, c.eliminate);
    // Must stop here on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(tenute.size(), c.righe.size());
    double somma = 0;
    for (int i = 0; i < tenute.size(); ++i) {
        SCOPED_TRACE(c.righe[i].eserc);
        const RigaPiano &x = tenute[i];
        const Attesa &a = c.righe[i];
        EXPECT_EQ(x.eserc, a.eserc);
        // Rates are compared to 4 decimals and amounts to 2: four months at 20 % give 6.6667,
        // which two decimals would not tell from 6.67.
        EXPECT_TRUE(importiUguali(x.perc, a.perc, 4)) << x.perc;
        EXPECT_TRUE(importiUguali(x.quota, a.quota, 2)) << x.quota;
        EXPECT_TRUE(importiUguali(x.fondo, a.fondo, 2)) << x.fondo;
        EXPECT_TRUE(importiUguali(x.residsi, a.residsi, 2)) << x.residsi;
        EXPECT_TRUE(importiUguali(x.residno, a.residno, 2)) << x.residno;
        EXPECT_TRUE(importiUguali(x.costoeserc, a.costoeserc, 2)) << x.costoeserc;
        EXPECT_EQ(x.id_bene, 7);
        somma += x.quota;
    }
    // Every quota of a euro plan adds up to the fund of its last row.
    if (c.scheda.valutabene == 2 && !tenute.isEmpty()) {
        // Plans of lira cards are left out because their rows can mix currencies: quotas of
        // 2000000 lire and 1032.91 euro have no meaningful sum.
        EXPECT_TRUE(importiUguali(somma, tenute.last().fondo, 2)) << somma;
    }
}

} // namespace

TEST(PianoAmmortamento, TabellaDeiPiani)
{
    // The start in March does not shorten the first year; the months come from the card or the
    // month rule. With 12 months and a first-year share of 100 the whole rate applies.
    const QDate inizio2010(2010, 3, 1);
    // First case: 20 % x 50 % gives 10 % in 2010, a quota of 100, then 200 a year. A sale on 10
    // May 2013 ends the plan in 2012 and drops the stored rows of 2013 and 2014, while a sale on
    // 31 December keeps its own year. In the lira cases the fund is converted at the change of
    // currency: 5000000 lire are 2582.28 euro, and the 2002 quota of 1032.91 takes it to 3615.19.
    const Caso casi[] = {
        {"aliquota ordinaria, metà nel primo esercizio",
         scheda(1000, 20, 50, 12, inizio2010),
         regole(2, 2012),
         {},
         0,
         500,
         {{2010, 10, 100, 100, 900, 0, 1000}, {2011, 20, 200, 300, 700, 0, 1000}, {2012, 20, 200, 500, 500, 0, 1000}}},
        {"calcolo integrale: l'ultima quota chiude il costo",
         scheda(1000, 30, 100, 12, inizio2010),
         regole(1, 2010, [](RegolePiano &r) {
             // A full calculation runs past the last year 2010 until the fund reaches the base.
             // After three quotas of 300 only 100 is left, so the 2013 quota is cut to 100 while
             // its rate still shows 30.
             r.integrale = true;
             // Puts 2013 in the past, so the year in which the fund is full is reported as the end
             // year.
             r.esercur = 2020;
         }),
         {},
         2013,
         1000,
         {{2010, 30, 300, 300, 700, 0, 1000},
          {2011, 30, 300, 600, 400, 0, 1000},
          {2012, 30, 300, 900, 100, 0, 1000},
          {2013, 30, 100, 1000, 0, 0, 1000}}},
        {"calcolo integrale con metà primo anno e parte indeducibile",
         scheda(1000, 30, 50, 12, inizio2010, [](SchedaCespite &s) { s.percambile = 20; }),
         regole(2, 2010, [](RegolePiano &r) { r.integrale = true; }),
         {},
         0,
         1000,
         {{2010, 15, 150, 150, 680, 170, 1000},
          {2011, 30, 300, 450, 440, 110, 1000},
          {2012, 30, 300, 750, 200, 50, 1000},
          {2013, 30, 250, 1000, 0, 0, 1000}}},
        {"rivalutazione nel terzo esercizio",
         scheda(1000, 10, 100, 12, inizio2010,
                [](SchedaCespite &s) {
                    // The base rises to 1500 from the year of the revaluation, so the 2012 quota
                    // is 10 % of 1500, 150. The expected residuals still start from the cost of
                    // 1000: 1000 - 350 = 650 in 2012.
                    s.rivalutaz = 500;
                    s.datarival = QDate(2012, 6, 30);
                    // Splits each residual 80 to 20: the 900 left after 2010 becomes 720
                    // deductible and 180 non-deductible.
                    s.percambile = 20;
                }),
         regole(2, 2013),
         {},
         0,
         500,
         {{2010, 10, 100, 100, 720, 180, 1000},
          {2011, 10, 100, 200, 640, 160, 1000},
          {2012, 10, 150, 350, 520, 130, 1500},
          {2013, 10, 150, 500, 400, 100, 1500}}},
        {"rivalutazione datata nel primo esercizio: nessun aumento",
         scheda(1000, 10, 100, 12, inizio2010,
                [](SchedaCespite &s) {
                    s.rivalutaz = 500;
                    // Same year as the purchase, so the base stays 1000 and the quotas stay 100.
                    s.datarival = QDate(2010, 6, 30);
                }),
         regole(2, 2011),
         {},
         0,
         200,
         {{2010, 10, 100, 100, 900, 0, 1000}, {2011, 10, 100, 200, 800, 0, 1000}}},
        {"vendita nel quarto esercizio: fino all'anno prima, righe successive tolte",
         scheda(1000, 20, 100, 12, inizio2010, [](SchedaCespite &s) { s.datavend = QDate(2013, 5, 10); }),
         regole(3, 2014),
         {memorizzata(11, 2010, 200), memorizzata(12, 2011, 200), memorizzata(13, 2012, 200), memorizzata(14, 2013, 200),
          memorizzata(15, 2014, 200)},
         2012,
         600,
         {{2010, 20, 200, 200, 800, 0, 1000}, {2011, 20, 200, 400, 600, 0, 1000}, {2012, 20, 200, 600, 400, 0, 1000}},
         2},
        {"vendita il 31 dicembre: l'anno della vendita è ammortizzato",
         scheda(1000, 20, 100, 12, inizio2010, [](SchedaCespite &s) { s.datavend = QDate(2013, 12, 31); }),
         regole(2, 2020),
         {},
         2013,
         800,
         {{2010, 20, 200, 200, 800, 0, 1000},
          {2011, 20, 200, 400, 600, 0, 1000},
          {2012, 20, 200, 600, 400, 0, 1000},
          {2013, 20, 200, 800, 200, 0, 1000}}},
        {"vendita con mesi sotto 12: ridotta anche l'aliquota dell'ultimo anno",
         scheda(1200, 20, 100, 6, inizio2010, [](SchedaCespite &s) { s.datavend = QDate(2012, 12, 31); }),
         regole(2, 2020),
         {},
         2012,
         480,
         {{2010, 10, 120, 120, 1080, 0, 1200}, {2011, 20, 240, 360, 840, 0, 1200}, {2012, 10, 120, 480, 720, 0, 1200}}},
        {"vendita nel primo esercizio: nessuna riga, fondo zero",
         scheda(1000, 20, 100, 12, inizio2010, [](SchedaCespite &s) { s.datavend = QDate(2010, 9, 30); }),
         regole(3, 2012),
         {memorizzata(11, 2010, 200)},
         2009,
         0,
         {},
         1},
        {"lire prima dell'euro, euro dal 2002",
         scheda(10000000, 20, 50, 12, QDate(1999, 5, 1), [](SchedaCespite &s) { s.valutabene = 1; }),
         regole(2, 2003),
         {},
         0,
         4648.10,
         {{1999, 10, 1000000, 1000000, 9000000, 0, 10000000},
          {2000, 20, 2000000, 3000000, 7000000, 0, 10000000},
          {2001, 20, 2000000, 5000000, 5000000, 0, 10000000},
          {2002, 20, 1032.91, 3615.19, 1549.38, 0, 5164.57},
          {2003, 20, 1032.91, 4648.10, 516.47, 0, 5164.57}}},
        {"lire con l'esercizio 2001 in euro",
         scheda(10000000, 20, 50, 12, QDate(1999, 5, 1), [](SchedaCespite &s) { s.valutabene = 1; }),
         regole(2, 2001, [](RegolePiano &r) { r.euro2001 = true; }),
         {},
         0,
         2582.28,
         {{1999, 10, 1000000, 1000000, 9000000, 0, 10000000},
          {2000, 20, 2000000, 3000000, 7000000, 0, 10000000},
          {2001, 20, 1032.91, 2582.28, 2582.29, 0, 5164.57}}},
        {"mesi di utilizzo sotto 12: primo esercizio e ultimo anno ridotti",
         scheda(1200, 20, 100, 6, inizio2010),
         regole(2, 2012),
         {},
         0,
         480,
         {{2010, 10, 120, 120, 1080, 0, 1200}, {2011, 20, 240, 360, 840, 0, 1200}, {2012, 10, 120, 480, 720, 0, 1200}}},
        {"mesi fino a oggi (regola 2): quattro mesi al 20 aprile",
         scheda(1200, 20, 100, 12, inizio2010),
         regole(2, 2012, [](RegolePiano &r) {
             // Under this rule the months come from `oggi` and not from the card's 12. On 20 April
             // they are 4, so the first and the last year get 20 / 12 x 4 = 6.6667 %, a quota of
             // 80 on 1200, and 2011 keeps the full 20 %.
             r.regolamesi = 2;
             r.oggi = QDate(2012, 4, 20);
         }),
         {},
         0,
         400,
         {{2010, 6.6667, 80, 80, 1120, 0, 1200}, {2011, 20, 240, 320, 880, 0, 1200}, {2012, 6.6667, 80, 400, 800, 0, 1200}}},
        {"esercizi chiusi: la quota registrata resta anche se l'aliquota cambia",
         scheda(1000, 20, 50, 12, inizio2010, [](SchedaCespite &s) { s.esercstop = 2011; }),
         regole(2, 2012),
         {memorizzata(11, 2010, 50, 5, 1000), memorizzata(12, 2011, 150, 15, 1000)},
         0,
         450,
         {{2010, 10, 100, 100, 900, 0, 1000}, {2011, 15, 150, 250, 750, 0, 1000}, {2012, 20, 200, 450, 550, 0, 1000}}},
        {"esercizio chiuso senza riga memorizzata: calcolato",
         scheda(1000, 20, 100, 12, inizio2010, [](SchedaCespite &s) { s.esercstop = 2011; }),
         regole(2, 2011),
         {memorizzata(11, 2010, 200, 20, 1000)},
         0,
         400,
         {{2010, 20, 200, 200, 800, 0, 1000}, {2011, 20, 200, 400, 600, 0, 1000}}},
        {"chiusura (ultimo anno successivo): il fondo raggiunto nell'anno corrente ne fa l'anno di fine",
         scheda(1000, 50, 100, 12, inizio2010),
         regole(2, 2012, [](RegolePiano &r) { r.esercur = 2011; }),
         {},
         2011,
         1000,
         {{2010, 50, 500, 500, 500, 0, 1000}, {2011, 50, 500, 1000, 0, 0, 1000}}},
    };
    for (const Caso &c : casi)
        confronta(c);
}

TEST(PianoAmmortamento, AliquotaDelPrimoEsercizio)
{
    // Hides the `Caso` of the namespace inside this test; the tests below do the same with their
    // own fields.
    struct Caso {
        double percprimo;
        double mesi;
        double perc;
    };
    // The rate is the yearly 20 % times the first-year share, times months over 12: with 50 and 6
    // it is 20 x 0.5 x 6 / 12 = 5, and with 100 and 7 it is 11.6667.
    const Caso casi[] = {{50, 12, 10.0}, {50, 6, 5.0}, {100, 12, 20.0}, {100, 7, 11.6667}, {33.33, 12, 6.666}};
    for (const Caso &c : casi) {
        QList<RigaPiano> righe;
        // Purchase and last year are both 2012, so the only row is first and last at once. The
        // months must reduce it once: 50 and 6 give 5, not 2.5.
        const RisultatoPiano r = calcolapiano(scheda(1000, 20, c.percprimo, c.mesi, QDate(2012, 1, 1)), righe, regole(2, 2012));
        ASSERT_TRUE(r.completo);
        ASSERT_EQ(righe.size(), 1);
        EXPECT_TRUE(importiUguali(righe[0].perc, c.perc, 4)) << c.percprimo << " " << c.mesi << " " << righe[0].perc;
    }
}

TEST(PianoAmmortamento, DatiMancantiNonScrivonoNulla)
{
    struct Caso {
        // May be left empty, in which case `scheda` keeps its defaults; `regola` works the same
        // way with `regole`.
        const char *nome;
        std::function<void(SchedaCespite &)> cambia;
        std::function<void(RegolePiano &)> regola;
    };
    const Caso casi[] = {
        {"costo zero", [](SchedaCespite &s) { s.costo = 0; }, {}},
        {"aliquota negativa", [](SchedaCespite &s) { s.perceff = -1; }, {}},
        {"quota primo anno zero", [](SchedaCespite &s) { s.percprimo = 0; }, {}},
        {"mesi zero", [](SchedaCespite &s) { s.mesi = 0; }, {}},
        {"data prima del 1900", [](SchedaCespite &s) { s.dataacq = QDate(1899, 12, 31); }, {}},
        {"data vuota", [](SchedaCespite &s) { s.dataacq = QDate(); }, {}},
        {"regola 2 il 15 gennaio: zero mesi", {},
         [](RegolePiano &r) {
             // The card itself is complete here; what is missing are the months, because 15
             // January counts as none.
             r.regolamesi = 2;
             r.oggi = QDate(2012, 1, 15);
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // 123 is not a figure this card can produce, since 20 % of 1000 is 200, so a recalculated
        // row would show.
        QList<RigaPiano> righe{memorizzata(11, 2010, 123)};
        const RisultatoPiano r = calcolapiano(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), c.cambia), righe, regole(2, 2012, c.regola));
        EXPECT_FALSE(r.completo);
        ASSERT_EQ(righe.size(), 1);
        EXPECT_EQ(righe[0].quota, 123);
        // A refused calculation must leave stored rows alone in both ways: neither overwritten nor
        // marked as dropped.
        EXPECT_FALSE(righe[0].eliminata);
    }
    // The 16th of January already counts January.
    QList<RigaPiano> righe;
    EXPECT_TRUE(calcolapiano(scheda(1000, 20, 100, 12, QDate(2010, 1, 1)), righe, regole(2, 2012, [](RegolePiano &r) {
                    r.regolamesi = 2;
                    r.oggi = QDate(2012, 1, 16);
                })).completo);
    // A month counts once its 16th day is reached: 16 January gives 1, and 15 July still gives 6.
    EXPECT_EQ(mesitrascorsi(QDate(2012, 1, 16)), 1);
    EXPECT_EQ(mesitrascorsi(QDate(2012, 7, 15)), 6);
}

TEST(PianoAmmortamento, FineDelPianoNelModoScheda)
{
    // The fund reaches the base in 2011: before the current year it becomes the card's end year.
    QList<RigaPiano> righe;
    RisultatoPiano r = calcolapiano(scheda(1000, 50, 100, 12, QDate(2010, 1, 1)), righe,
                                    regole(1, 2013, [](RegolePiano &x) { x.esercur = 2013; }));
    ASSERT_TRUE(r.completo);
    EXPECT_EQ(r.annofine, 2011);
    // Stops the test if the optional is empty, since the next line reads its value.
    ASSERT_TRUE(r.eserfine);
    EXPECT_EQ(*r.eserfine, 2011);
    // Two quotas of 500 fill the base, so no rows follow for 2012 and 2013 although the last year
    // is 2013.
    EXPECT_EQ(righe.size(), 2);

    // In the current year itself the plan goes on for the card: end year 0, `eserfine` untouched.
    righe.clear();
    // Current year and last year are both 2011, the year in which the fund is full.
    r = calcolapiano(scheda(1000, 50, 100, 12, QDate(2010, 1, 1)), righe, regole(1, 2011));
    ASSERT_TRUE(r.completo);
    EXPECT_EQ(r.annofine, 0);
    EXPECT_FALSE(r.eserfine);

    // An end year already on the card is not written again.
    righe.clear();
    r = calcolapiano(scheda(1000, 50, 100, 12, QDate(2010, 1, 1), [](SchedaCespite &s) { s.eserfine = 2011; }), righe,
                     regole(1, 2013));
    // The end year is still reported in the result; only the value meant for the card stays empty.
    EXPECT_EQ(r.annofine, 2011);
    EXPECT_FALSE(r.eserfine);
}

TEST(PianoAmmortamento, AvvisoDeiMesiNelModoScheda)
{
    QList<RigaPiano> righe;
    // The notice needs mode 1 and fewer than 12 months. Its text depends on the last year: 2012 is
    // the purchase year, so it speaks of the first year, while 2013 below makes it speak of the
    // current one.
    RisultatoPiano r = calcolapiano(scheda(1000, 20, 100, 6, QDate(2012, 1, 1)), righe, regole(1, 2012));
    EXPECT_EQ(r.avviso, QStringLiteral("I mesi di utilizzo vengono applicati al primo esercizio."));
    r = calcolapiano(scheda(1000, 20, 100, 6, QDate(2012, 1, 1)), righe, regole(1, 2013));
    EXPECT_EQ(r.avviso, QStringLiteral("I mesi di utilizzo vengono applicati all'esercizio in corso."));
    // Same card and years as the call above, but in mode 2, which gives no notice.
    r = calcolapiano(scheda(1000, 20, 100, 6, QDate(2012, 1, 1)), righe, regole(2, 2013));
    EXPECT_TRUE(r.avviso.isEmpty());
    r = calcolapiano(scheda(1000, 20, 100, 12, QDate(2012, 1, 1)), righe, regole(1, 2013));
    EXPECT_TRUE(r.avviso.isEmpty());
}

TEST(PianoAmmortamento, PianoManuale)
{
    // The value 2 makes the plan manual: the calculation computes no quotas and leaves the user's
    // rows as they are.
    const auto manuale = [](SchedaCespite &s) { s.modif = 2; };
    QList<RigaPiano> righe{memorizzata(11, 2010, 300)};
    RisultatoPiano r = calcolapiano(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), manuale), righe, regole(3, 2012));
    ASSERT_TRUE(r.completo);
    // The fund is reported as 0 even though the stored row holds 300, because a manual plan is not
    // summed here.
    EXPECT_EQ(r.fondo, 0);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].quota, 300);

    // In mode 1 a manual plan also gets a blank row at the end, marked `nuova` and tied to the
    // card, with year and quota 0. Mode 3 above adds none.
    r = calcolapiano(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), manuale), righe, regole(1, 2012));
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[1].nuova);
    EXPECT_EQ(righe[1].id_bene, 7);
    EXPECT_EQ(righe[1].eserc, 0);
    EXPECT_EQ(righe[1].quota, 0);
}

TEST(PianoAmmortamento, CalcoloIntegraleConQuotaNullaSiFerma)
{
    QList<RigaPiano> righe;
    // 1 % of 0.01 is 0.0001, which rounds to 0. The fund can then never reach the base, so a full
    // calculation needs another reason to stop than a full fund.
    const RisultatoPiano r = calcolapiano(scheda(0.01, 1, 100, 12, QDate(2010, 1, 1)), righe,
                                          regole(2, 2010, [](RegolePiano &x) { x.integrale = true; }));
    ASSERT_TRUE(r.completo);
    EXPECT_LE(righe.size(), 3);
    for (const RigaPiano &x : righe)
        EXPECT_EQ(x.quota, 0);
    EXPECT_LE(righe.size(), MASSIMO_RIGHE_PIANO);
}

TEST(PianoAmmortamento, CambioSconosciutoNonDaUnPianoInLire)
{
    QList<RigaPiano> righe;
    const RisultatoPiano r = calcolapiano(scheda(10000000, 20, 100, 12, QDate(2000, 1, 1), [](SchedaCespite &s) { s.valutabene = 1; }),
                                          righe, regole(2, 2003, [](RegolePiano &x) {
                                              // The plan runs to 2003 and so crosses into euro in
                                              // 2002. Without a rate the fund and base cannot be
                                              // converted, and the plan is reported as incomplete
                                              // instead of staying in lire.
                                              x.lireineuro = [](double) { return std::optional<double>(); };
                                          }));
    EXPECT_FALSE(r.completo);
}

TEST(ControlloCespiti, RifiutaOgniDatoMancante)
{
    struct Caso {
        const char *nome;
        std::function<void(SchedaCespite &)> cambia;
        DifettoCespite atteso;
    };
    // Cases that expect `Nessuno` show where a field is not required; the others change the
    // default card so that one defect is found.
    const Caso casi[] = {
        {"completo", {}, DifettoCespite::Nessuno},
        {"costo", [](SchedaCespite &s) { s.costo = 0; }, DifettoCespite::Costo},
        {"aliquota", [](SchedaCespite &s) { s.perceff = 0; }, DifettoCespite::Aliquota},
        {"primo esercizio", [](SchedaCespite &s) { s.percprimo = -5; }, DifettoCespite::PrimoEsercizio},
        {"mesi", [](SchedaCespite &s) { s.mesi = 0; }, DifettoCespite::Mesi},
        {"data 30-12-1900", [](SchedaCespite &s) { s.dataacq = QDate(1900, 12, 30); }, DifettoCespite::DataAcquisto},
        {"data 31-12-1900", [](SchedaCespite &s) { s.dataacq = QDate(1900, 12, 31); }, DifettoCespite::Nessuno},
        {"data vuota", [](SchedaCespite &s) { s.dataacq = QDate(); }, DifettoCespite::DataAcquisto},
        {"conto patrimoniale", [](SchedaCespite &s) { s.contopatri = QStringLiteral("  "); }, DifettoCespite::ContoPatrimoniale},
        {"fondo di un indiretto", [](SchedaCespite &s) { s.contofondo.clear(); }, DifettoCespite::ContoFondo},
        {"fondo vuoto di un diretto",
         [](SchedaCespite &s) {
             // With this type the fund account may be empty; with type 1, the default of `scheda`,
             // it is required.
             s.tipoamto = 2;
             s.contofondo.clear();
         },
         DifettoCespite::Nessuno},
        {"indeducibile senza conto",
         [](SchedaCespite &s) {
             // Any account is needed only if a share goes to it: at 20 % the non-deductible one is
             // required, and at 0 % it may be empty.
             s.percambile = 20;
             s.contoinde.clear();
         },
         DifettoCespite::ContoIndeducibile},
        {"nessuna indeducibilità, conto indeducibile vuoto", [](SchedaCespite &s) { s.contoinde.clear(); },
         DifettoCespite::Nessuno},
        {"costo deducibile senza conto", [](SchedaCespite &s) { s.contocosto.clear(); }, DifettoCespite::ContoCosto},
        {"tutto indeducibile, conto deducibile vuoto",
         [](SchedaCespite &s) {
             // At 100 % nothing is left for the deductible cost account, so it may be empty.
             s.percambile = 100;
             s.contocosto.clear();
         },
         DifettoCespite::Nessuno},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(difettocespite(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), c.cambia)), c.atteso) << c.nome;
}

TEST(PianoAmmortamento, FondoDiUnaUnitaNonESegnaleDiDatiMancanti)
{
    // 5.00 at 20 %: the fund at a sale in the second year is 1.00, a value like the missing-data code.
    QList<RigaPiano> righe;
    const RisultatoPiano r = calcolapiano(scheda(5, 20, 100, 12, QDate(2011, 1, 1), [](SchedaCespite &s) {
                                              // The sale in March 2012 leaves only 2011 in the
                                              // plan, with a quota of 20 % of 5.
                                              s.datavend = QDate(2012, 3, 1);
                                          }),
                                          righe, regole(3, 2012));
    // Completeness has its own flag, so a fund of exactly 1.00 stays an ordinary amount.
    ASSERT_TRUE(r.completo);
    EXPECT_DOUBLE_EQ(r.fondo, 1.0);
    EXPECT_EQ(r.annofine, 2011);
}

TEST(PianoAmmortamento, VenditaNonSuccessivaAllAcquistoNonConta)
{
    // One sale on the day of purchase and one before it: a sale counts only when it is later than
    // the purchase.
    for (const QDate &vendita : {QDate(2010, 1, 1), QDate(2009, 6, 30)}) {
        QList<RigaPiano> righe;
        const RisultatoPiano r = calcolapiano(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), [&](SchedaCespite &s) {
                                                  s.datavend = vendita;
                                              }),
                                              righe, regole(2, 2012));
        ASSERT_TRUE(r.completo);
        EXPECT_EQ(r.annofine, 0) << qPrintable(vendita.toString());
        // The rows of 2010, 2011 and 2012 are all there, as for an asset that was not sold.
        EXPECT_EQ(righe.size(), 3);
        // `annostop` must follow the same rule as the plan and give no stop year for these dates.
        EXPECT_FALSE(annostop(scheda(1000, 20, 100, 12, QDate(2010, 1, 1), [&](SchedaCespite &s) { s.datavend = vendita; })));
    }
}

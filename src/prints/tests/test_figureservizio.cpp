// The figures of the service prints: the trial balance of a small book worked by hand on both
// bases and for a period, the stored totals left untouched, the two-column sheet, the ledgers
// with their running balances, the cost deductibility (a negative balance, the revenue cap),
// the period check and the area condition.
#include "frame/core/database_link.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "ledger/core/datibilan.h"
#include "library/core/importi.h"
#include "prints/core/bilanciosintetico.h"
#include "prints/core/detrabilita.h"
#include "prints/core/filtroarea.h"
#include "prints/core/mastrini.h"
#include "prints/core/periodo.h"
#include "testsupport/core/risponditorescriptato.h"
#include "prints/tests/libroservizio.h"

#include <gtest/gtest.h>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Amounts are compared as whole cents, so that binary fractions left by sums of doubles do not
// fail an equality: 1,220.63 becomes 122063.
qint64 cent(double v) { return qRound64(v * 100); }

// The book of libroservizio.h.
class LibroServizio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libro.valido());
        // `riga` goes by reference and moves on with the lines stored, so entries that a test adds
        // later continue the numbering instead of reusing the ids of entries 1 to 5.
        libroServizio(libro, riga);
    }
    // Adds one more settled entry to the book; `n` must be above 5, since the setup has taken the
    // first five numbers.
    void registraMovimento(int n, const QDate &d, const char *dare, const char *avere, double importo)
    {
        movimentoServizio(libro, riga, n, d, dare, avere, importo);
    }
    int riga = 1;
    // The balance of every row of the figures with a non-zero balance, in cents.
    static std::map<QString, qint64> saldi(const Risultato &f)
    {
        std::map<QString, qint64> s;
        // Zero balances are skipped, so an account missing from an expected map is an account
        // expected at zero, and one with an unexpected balance makes the maps differ.
        for (int i = 0; i < f.righe(); ++i)
            if (const qint64 c = cent(f.valore(i, QStringLiteral("saldo")).toDouble()))
                s[f.testo(i, 0).trimmed()] = c;
        return s;
    }

    LibroProva libro{2, 2012};  // a company that keeps both bases
    RisponditoreScriptato avvisi;
};

TEST_F(LibroServizio, RiscontroSuEntrambeLeBasiComeCalcolatoAMano)
{
    // Worked by hand from the five entries. Cash basis: the unpaid invoice's fee line is not
    // there, its customer and VAT lines (balance-sheet accounts not managed on the cash basis)
    // are, and its fee is a suspended item.
    const struct {
        // Debit balances are positive and credit balances negative, and a group holds the sum of
        // its accounts. Cash 101001 is 500 - 80 = 420 and bank 101002 is -120 + 2,000 = 1,880, so
        // group 101000 is 2,300; with the customer's 1,220, 100000 is 3,520.
        int base;
        std::map<QString, qint64> saldi;
        qint64 atti, passi, costi, ricavi, patrim, econ, sbilancio, sospesi;
    } casi[] = {
        {1,
         {{"100000", 352000}, {"101000", 230000}, {"101001", 42000}, {"101002", 188000}, {"102000", 122000},
          {"102001", 122000}, {"200000", -222000}, {"201000", -222000}, {"201001", -200000}, {"201003", -22000},
          {"300000", 20000}, {"301000", 20000}, {"301001", 12000}, {"301002", 8000}, {"400000", -150000},
          {"401000", -150000}, {"401001", -150000}},
         352000, -222000, 20000, -150000, 130000, -130000, 0, 0},
        {2,
         {{"100000", 352000}, {"101000", 230000}, {"101001", 42000}, {"101002", 188000}, {"102000", 122000},
          {"102001", 122000}, {"200000", -222000}, {"201000", -222000}, {"201001", -200000}, {"201003", -22000},
          {"300000", 20000}, {"301000", 20000}, {"301001", 12000}, {"301002", 8000}, {"400000", -50000},
          {"401000", -50000}, {"401001", -50000}},
         352000, -222000, 20000, -50000, 130000, -30000, 0, -100000},
    };
    // The totals check each other. On the accrual basis 1,300 of balance sheet and -1,300 of
    // result give zero. On the cash basis the result is only 200 - 500 = -300, and the suspended
    // 1,000 closes the gap: 1,300 - 300 - 1,000 = 0.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.base);
        const auto b = figurebilancio(c.base, 0);
        ASSERT_TRUE(b && b->cursore);
        EXPECT_EQ(saldi(*b->cursore), c.saldi);
        EXPECT_EQ(cent(b->totatti), c.atti);
        EXPECT_EQ(cent(b->totpassi), c.passi);
        EXPECT_EQ(cent(b->totcosti), c.costi);
        EXPECT_EQ(cent(b->totricavi), c.ricavi);
        EXPECT_EQ(cent(b->totordine), 0);
        EXPECT_EQ(cent(b->saldopatrim), c.patrim);
        EXPECT_EQ(cent(b->saldoecon), c.econ);
        EXPECT_EQ(cent(b->sbilancio), c.sbilancio);
        EXPECT_EQ(cent(b->sospesi), c.sospesi);
    }
}

TEST_F(LibroServizio, IlPeriodoContaSoloLeSueScrittureENonScriveITotali)
{
    // Absolute values, because debit and credit totals of a balanced book would cancel each other
    // and hide a change.
    const auto prima = libro.leggi(QStringLiteral("SELECT sum(abs(totcompe)) + sum(abs(totcassa)) FROM czelnor.conteser"));
    // Up to 31 March only entries 1 to 3 count. The bank shows -120 because the loan arrives in
    // July, and the customer and VAT accounts are absent because the invoice is of April.
    const auto b = figurebilancio(1, 0, QDate(2012, 1, 1), QDate(2012, 3, 31));
    ASSERT_TRUE(b && b->cursore);
    EXPECT_EQ(saldi(*b->cursore), (std::map<QString, qint64>{{"100000", 30000},
                                                            {"101000", 30000},
                                                            {"101001", 42000},
                                                            {"101002", -12000},
                                                            {"300000", 20000},
                                                            {"301000", 20000},
                                                            {"301001", 12000},
                                                            {"301002", 8000},
                                                            {"400000", -50000},
                                                            {"401000", -50000},
                                                            {"401001", -50000}}));
    EXPECT_EQ(cent(b->sbilancio), 0);
    // The stored totals are those of before: nothing was written.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT sum(abs(totcompe)) + sum(abs(totcassa)) FROM czelnor.conteser")), prima);
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

TEST_F(LibroServizio, UnContoInesistenteFermaLeFigureConIlSuoMessaggio)
{
    // Account 109009 is not in the chart of accounts, yet the entry can be stored: the check under
    // test is the one made when the figures are read.
    registraMovimento(6, QDate(2012, 8, 1), "109009", "401001", 5);
    // Two answers, one for each of the calls below: both meet the same message, and both return
    // nothing instead of partial figures.
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Risultano contabili con conti inesistenti."))
        .poi(QStringLiteral("S"), QStringLiteral("Risultano contabili con conti inesistenti."));
    EXPECT_FALSE(figurebilancio(1, 0));
    EXPECT_FALSE(detrabilita(1, QDate(2012, 1, 1), QDate(2012, 12, 31), 100, false, true));
}

TEST_F(LibroServizio, BilancioADueColonne)
{
    auto b = bilanciosintetico(1, true, QDate(2012, 1, 1), QDate(2012, 12, 31), true);
    ASSERT_TRUE(b && b->righe);
    const Risultato &r = *b->righe;
    QStringList righe;
    // Columns 0 to 2 are the left side, 3 to 5 the right side and 6 the section: 1 balance sheet,
    // 2 income. Where one side has fewer accounts its code is empty and its amount zero, hence the
    // double space in the expected text.
    for (int i = 0; i < r.righe(); ++i)
        righe << QStringLiteral("%1 %2 | %3 %4 | %5")
                     .arg(r.testo(i, 0).trimmed(), QString::number(cent(r.numero(i, 2))), r.testo(i, 3).trimmed(),
                          QString::number(cent(r.numero(i, 5))), QString::number(r.intero(i, 6)));
    // Three accounts in debit, two in credit; then costs beside revenues on rows of their own.
    EXPECT_EQ(righe, (QStringList{"101001 42000 | 201001 -200000 | 1", "101002 188000 | 201003 -22000 | 1",
                                  "102001 122000 |  0 | 1", "301001 12000 | 401001 -150000 | 2", "301002 8000 |  0 | 2"}));
    // The right-hand total is positive although its rows are negative, so the result is a
    // difference: 3,520 - 2,220 = 1,300.
    EXPECT_EQ(cent(b->totsinistra), 352000);
    EXPECT_EQ(cent(b->totdestra), 222000);
    EXPECT_EQ(cent(b->risultatopatrim), 130000);
    // The export as the print shows it: amounts without sign, the totals on a sheet of their
    // own, each in the column of its side.
    const FogliBilancioSintetico f = fogliBilancioSintetico(*b, 1);
    // Serves both sheets, since the totals use the same seven columns as the rows; they have no
    // account code, which is why their expected texts begin with a space.
    const auto testo = [](const Risultato &x) {
        QStringList t;
        for (int i = 0; i < x.righe(); ++i)
            t << QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7")
                     .arg(x.testo(i, 0).trimmed(), x.testo(i, 1).trimmed(), QString::number(cent(x.numero(i, 2))),
                          x.testo(i, 3).trimmed(), x.testo(i, 4).trimmed(), QString::number(cent(x.numero(i, 5))),
                          QString::number(x.intero(i, 6)));
        return t;
    };
    EXPECT_EQ(testo(*f.righe).value(0), QStringLiteral("101001 Cassa 42000 | 201001 Fornitori 200000 | 1"));
    EXPECT_EQ(testo(*f.righe).size(), 5);
    // With nothing suspended the two sections must show the same profit: 3,520 - 2,220 and 1,500 -
    // 200 are both 1,300.
    EXPECT_EQ(testo(*f.totali), (QStringList{
                                    QStringLiteral(" Totale attività: 352000 |  Totale passività: 222000 | 1"),
                                    QStringLiteral(" Utile dello stato patrimoniale: 130000 |   0 | 1"),
                                    QStringLiteral(" Totale costi: 20000 |  Totale ricavi: 150000 | 2"),
                                    QStringLiteral(" Utile del conto economico: 130000 |   0 | 2"),
                                }));
    // The suspended items beside the result, with their side; the payments of other years on
    // the cash basis only.
    b->sospesi = -12.5;
    b->altrieserc = 30;
    // The figures are set by hand because this book has no payments of other years. -12.5 is a
    // credit and prints as "A" with 1250 cents; `mid(3)` skips the three rows already checked
    // above.
    EXPECT_EQ(testo(*fogliBilancioSintetico(*b, 2).totali).mid(3),
              (QStringList{QStringLiteral(" Utile del conto economico: 130000 |  Sospesi A: 1250 | 2"),
                           QStringLiteral("  0 |  Pagamenti di documenti di altri esercizi: 3000 | 2")}));
    // `altrieserc` is still 30 here, so the missing fifth row is due to the accrual basis and not
    // to a zero amount.
    EXPECT_EQ(fogliBilancioSintetico(*b, 1).totali->righe(), 4);
}

TEST_F(LibroServizio, MastriniConSaldiProgressivi)
{
    RichiestaMastrini r;
    r.da = QDate(2012, 1, 1);
    r.a = QDate(2012, 12, 31);
    // A group account: the request must return the lines of both accounts under it, 101001 and
    // 101002.
    r.conto = QStringLiteral("101000");
    const auto righe = righeMastrini(r);
    ASSERT_TRUE(righe);
    // Column 8 is the debit, 9 the credit and 10 the running balance, which restarts at each
    // account: 500 then 500 - 80 = 420 for the cash, -120 then -120 + 2,000 = 1,880 for the bank.
    const auto e = esportazioneMastrini(*righe);
    QStringList viste;
    for (int i = 0; i < e->righe(); ++i)
        viste << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(e->testo(i, 0), e->data(i, 2).toString(Qt::ISODate), QString::number(cent(e->numero(i, 8))),
                          QString::number(cent(e->numero(i, 9))), QString::number(cent(e->numero(i, 10))));
    EXPECT_EQ(viste, (QStringList{"101001 2012-01-15 50000 0 50000", "101001 2012-03-05 0 8000 42000",
                                  "101002 2012-02-20 0 12000 -12000", "101002 2012-07-01 200000 0 188000"}));
    EXPECT_EQ(e->testo(0, 6), QStringLiteral("Giroconto"));
    // One row per account, in the order of the ledgers: row 1 is 101002, with the date of its last
    // movement and its final balance.
    const auto s = saldiMastrini(*righe);
    ASSERT_EQ(s->righe(), 2);
    EXPECT_EQ(s->data(1, 0), QDate(2012, 7, 1));
    EXPECT_EQ(cent(s->numero(1, 5)), 188000);
    EXPECT_EQ(ambitoMastrini(QStringLiteral("101000")), 2);
    EXPECT_EQ(titoloMastrini(r), QStringLiteral("Mastrini dei conti per singolo conto - 01-01-2012 / 31-12-2012 - Per competenza."));

    // Cash basis: the unpaid invoice's fee line is left out, its customer line kept.
    r.base = 2;
    // An empty account asks for the ledgers of all accounts; the loop then keeps the lines of the
    // invoice alone, so the absence of 401001 shows the fee line left out.
    r.conto.clear();
    const auto cassa = righeMastrini(r);
    ASSERT_TRUE(cassa);
    QStringList conti;
    for (int i = 0; i < cassa->righe(); ++i)
        if (cassa->intero(i, cassa->indiceColonna(QStringLiteral("codspesa"))) == CODSPESA_FATTURA)
            conti << cassa->testo(i, cassa->indiceColonna(QStringLiteral("contoalfa"))).trimmed();
    EXPECT_EQ(conti, (QStringList{"102001", "201003"}));
}

// Every line in the year's currency, converted line by line at the table's rate (1 euro =
// 1,936.27 lire): 1,220.00 euro and 1,220 lire on one account.
TEST_F(LibroServizio, MastriniNellaValutaDellAnno)
{
    // The currency table is global: it is kept here and put back on the last line, so that later
    // tests find the one they expect.
    const Matrice valute = arrayvaluta;
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                          {QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1}};
    // An account the book never uses, so its ledger holds just the two entries added below.
    ASSERT_TRUE(libro.conto(QStringLiteral("101003"), QStringLiteral("Cassa contanti")));
    // The same figure, 1,220, is entered once in each currency. The euro entry is dated 1 August
    // and the lira one 2 August, which fixes them as rows 0 and 1 of the ledger.
    for (const int valuta : {VALUTA_EURO, VALUTA_LIRA}) {
        TestataPartita t = libro.testata(valuta == VALUTA_EURO ? 6 : 7, QDate(2012, 8, valuta == VALUTA_EURO ? 1 : 2));
        t.datasaldo = t.datareg;
        t.valuta = t.valutaorig = valuta;
        ASSERT_TRUE(libro.registra(t, {{"101003", "D", 1220}, {"401001", "A", 1220}}, riga));
    }
    // `valuta` is the year's currency. `euro` and `lire` name the entry's original currency, not
    // that of the amount: both hold the converted figure expected on that entry's row.
    const struct {
        int valuta;
        double euro, lire, saldo;
    } casi[] = {
        // A euro year: 1,220 lire / 1,936.27 = 0.630 -> 0.63; 1,220.00 + 0.63 = 1,220.63.
        {VALUTA_EURO, 1220.00, 0.63, 1220.63},
        // A lira year: 1,220.00 euro x 1,936.27 = 2,362,249.4 -> 2,362,249; + 1,220 = 2,363,469.
        {VALUTA_LIRA, 2362249, 1220, 2363469},
    };
    RichiestaMastrini r;
    r.da = QDate(2012, 1, 1);
    r.a = QDate(2012, 12, 31);
    r.conto = QStringLiteral("101003");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.valuta);
        r.valuta = c.valuta;
        // Receives the message when a rate is missing and must stay empty when the conversion
        // succeeds.
        QString senzaCambio;
        const auto righe = righeMastrini(r, &senzaCambio);
        ASSERT_TRUE(righe);
        EXPECT_EQ(senzaCambio, QString());
        ASSERT_EQ(righe->righe(), 2);
        EXPECT_DOUBLE_EQ(righe->numero(0, righe->indiceColonna(QStringLiteral("importo"))), c.euro);
        EXPECT_DOUBLE_EQ(righe->numero(1, righe->indiceColonna(QStringLiteral("importo"))), c.lire);
        // The line carries the year's currency after the conversion, not the one it was entered
        // in: the lira entry reads as euro in a euro year.
        EXPECT_EQ(righe->intero(1, righe->indiceColonna(QStringLiteral("valuta"))), c.valuta);
        const auto e = esportazioneMastrini(*righe);
        // The balance adds amounts already rounded line by line, so it agrees with the figures
        // printed above it.
        EXPECT_DOUBLE_EQ(e->numero(1, 10), c.saldo);
        const auto s = saldiMastrini(*righe);
        ASSERT_EQ(s->righe(), 1);
        EXPECT_DOUBLE_EQ(s->numero(0, 3), c.saldo);
        EXPECT_DOUBLE_EQ(s->numero(0, 5), c.saldo);
    }
    // Without the lira's rate the ledgers are refused with the conversion's message, in either year.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
    // The lira's rate is needed both ways: a euro year has the lira entry to convert, a lira year
    // the euro one.
    for (const int valuta : {VALUTA_EURO, VALUTA_LIRA}) {
        r.valuta = valuta;
        QString senzaCambio;
        EXPECT_FALSE(righeMastrini(r, &senzaCambio));
        EXPECT_EQ(senzaCambio, QStringLiteral("La valuta 1 non risulta nella tabella delle valute: stampa annullata."));
    }
    // The other accounts, all in euro, need no rate.
    r.valuta = VALUTA_EURO;
    r.conto = QStringLiteral("101001");
    // The lira is still absent from the table here: only the currencies of the lines asked for
    // matter. The second argument may be omitted.
    EXPECT_TRUE(righeMastrini(r));
    arrayvaluta = valute;
}

TEST_F(LibroServizio, DetraibilitaDiUnSaldoNegativo)
{
    // A cost account at 50% whose balance is a credit of 100: both quotas are negative.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET deducirpef = 50 WHERE id = '301002'")));
    // 301002 already has a debit of 80 from entry 3, so this credit of 180 brings it to -100.
    registraMovimento(7, QDate(2012, 9, 1), "101001", "301002", 180);
    const auto d = detrabilita(1, QDate(2012, 1, 1), QDate(2012, 12, 31), 100, false, true);
    ASSERT_TRUE(d && d->righe);
    const Risultato &r = *d->righe;
    // Only the two cost accounts are listed, in order of code: row 0 is 301001, row 1 is 301002.
    // Column 4 is the balance, 7 the deductible quota and 8 the rest.
    ASSERT_EQ(r.righe(), 2);
    EXPECT_EQ(r.testo(1, 0), QStringLiteral("301002"));
    EXPECT_EQ(cent(r.numero(1, 4)), -10000);
    EXPECT_EQ(cent(r.numero(1, 7)), -5000);
    EXPECT_EQ(cent(r.numero(1, 8)), -5000);
    // 301001 at 0%: nothing deductible.
    EXPECT_EQ(cent(r.numero(0, 7)), 0);
    EXPECT_EQ(cent(r.numero(0, 8)), 12000);
    // A negative quota lowers the totals: 0 - 50 = -50 deductible, and 120 - 50 = 70 not
    // deductible.
    EXPECT_EQ(cent(d->totdetr), -5000);
    EXPECT_EQ(cent(d->totinde), 7000);
}

TEST(Detraibilita, QuoteDeiCasi)
{
    // With `percsurica` on the cash basis, a percentage strictly between 0 and 100 sets a ceiling
    // on revenues: 2% of 37,500 is 750, so a cost of 1,000 splits into 750 and 250 while one of
    // 600 is wholly deductible. On the accrual basis the same 2% applies to the cost: 20 and 980.
    // With no revenues the ceiling is zero, but a cost of -40 stays wholly deductible.
    const struct {
        double importo, perc;
        bool percsurica, cassa;
        double ricavi;
        qint64 detr, inde;
    } casi[] = {
        {1000, 100, false, false, 0, 100000, 0},      {1000, 120, true, true, 0, 100000, 0},
        {1000, 0, true, true, 37500, 0, 100000},       {1000, 2, true, true, 37500, 75000, 25000},
        {600, 2, true, true, 37500, 60000, 0},         {1000, 2, true, false, 37500, 2000, 98000},
        {1000, 2, true, true, 0, 0, 100000},           {-100, 50, false, false, 0, -5000, -5000},
        {-40, 2, true, true, 0, -4000, 0},             {1000, -5, true, true, 37500, 0, 100000},
    };
    // Percentages outside the range count as its ends: 120 deducts everything, even without
    // revenues, and -5 nothing. In each case the two quotas add up to the amount.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.importo);
        const Quote q = quoteDetrabilita(c.importo, c.perc, c.percsurica, c.cassa, c.ricavi);
        EXPECT_EQ(cent(q.detr), c.detr);
        EXPECT_EQ(cent(q.inde), c.inde);
    }
    // The last two dates are the limits of the year: a period equal to them is titled by the year,
    // a shorter one by its own dates.
    EXPECT_EQ(titoloDetrabilita(1, QDate(2012, 1, 1), QDate(2012, 12, 31), 2012, QDate(2012, 1, 1), QDate(2012, 12, 31)),
              QStringLiteral("Detraibilità fiscale dei costi. Esercizio: 2012.  Per competenza"));
    EXPECT_EQ(titoloDetrabilita(2, QDate(2012, 4, 1), QDate(2012, 6, 30), 2012, QDate(2012, 1, 1), QDate(2012, 12, 31)),
              QStringLiteral("Detraibilità fiscale dei costi. Dal 01-04-2012 al 30-06-2012 Per cassa"));
}

TEST(Periodo, EntrambeLeDateNellAnnoEInizioNonDopoLaFine)
{
    const QDate i(2012, 1, 1), f(2012, 12, 31);
    const struct {
        QDate da, a;
        bool valido;
    } casi[] = {
        {i, f, true},
        {QDate(2012, 3, 1), QDate(2012, 3, 31), true},
        {QDate(2012, 5, 5), QDate(2012, 5, 5), true},
        {QDate(2011, 12, 1), QDate(2012, 3, 31), false},  // starts in the year before
        {QDate(2012, 3, 1), QDate(2013, 1, 1), false},    // ends after the year
        {QDate(2012, 4, 1), QDate(2012, 3, 31), false},   // ends before it starts
        {QDate(), QDate(), false},                        // "Anno" cleared: both empty
        {i, QDate(), false},
    };
    // The limits themselves are accepted and a single day is a period; an empty date makes it
    // invalid even when the other one is good.
    for (const auto &c : casi)
        EXPECT_EQ(periodoValido(c.da, c.a, i, f), c.valido) << qPrintable(c.da.toString() + " " + c.a.toString());
    // Both ends must coincide with the year's: starting one day late is enough to make it a
    // partial period.
    EXPECT_TRUE(periodoIntero(i, f, i, f));
    EXPECT_FALSE(periodoIntero(QDate(2012, 1, 2), f, i, f));
    EXPECT_EQ(MSG_PERIODO_ERRATO, QStringLiteral("Periodo errato"));
}

// The area condition against the registry, with a quote and a "%" in the towns' names.
class Area : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(amb.valido());
        // Name, town, province and region. "1000 Colli" is there because it would match "100%"
        // read as a pattern; "rm" and "ROMA" test that case does not matter.
        const char *const parti[][4] = {
            {"Rossi", "L'Aquila", "AQ", "01"}, {"Bianchi", "100% Paese", "RM", "07"}, {"Verdi", "1000 Colli", "rm", "07"},
            {"Neri", "Roma", "RM", "07"},      {"Gialli", "ROMA", "RM", "07"},        {"Blu", "Napoli", "NA", "04"},
            {"Viola", "Campobasso", "CB", "11"}, {"Grigi", "Milano", "MI", "09"},
        };
        int id = 1;
        for (const auto &p : parti) {
            const int n = id++;
            ASSERT_TRUE(amb.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, citta, "
                                                  "prov, provanag) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                                   {n, n, QString::fromLatin1(p[0]), QString::fromUtf8(p[1]), QString::fromLatin1(p[2]),
                                    QString::fromLatin1(p[3])}));
        }
    }
    // Runs the condition on the real table and returns the names in alphabetical order. The alias
    // given to `condizioneArea` must be the one in the FROM clause, and the values are bound in
    // the order of the placeholders.
    QStringList parti(const FiltroArea &f)
    {
        const CondizioneArea c = condizioneArea(f, QStringLiteral("f"));
        EXPECT_FALSE(c.sql.contains(u'\'' + f.comune) && !f.comune.isEmpty());
        const auto r = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT denom FROM czelnor.anagcf f WHERE ") + c.sql + QStringLiteral(" ORDER BY denom"), c.valori);
        EXPECT_TRUE(r);
        QStringList d;
        // `EXPECT_TRUE` does not stop the function, so a failed query has to be skipped here and
        // yields an empty list.
        for (int i = 0; r && i < r->righe(); ++i)
            d << r->testo(i, 0).trimmed();
        return d;
    }
    AmbienteAzienda amb{1, 2012};
};

TEST_F(Area, OgniValoreEUnParametro)
{
    FiltroArea f;
    // Choice 3 selects by town. The typed text is put in capitals before it is bound and the
    // table's towns match whatever their case, so "l'aquila" finds "L'Aquila".
    f.butscelto = 3;
    f.comune = QStringLiteral("l'aquila");
    EXPECT_EQ(parti(f), QStringList{"Rossi"});
    const CondizioneArea c = condizioneArea(f, QStringLiteral("f"));
    EXPECT_FALSE(c.sql.contains(QStringLiteral("aquila"), Qt::CaseInsensitive));
    EXPECT_EQ(c.valori, QVariantList{QStringLiteral("L'AQUILA")});

    // Blanks around the town are dropped, and "Roma" and "ROMA" are the same town.
    f.comune = QStringLiteral(" Roma ");
    EXPECT_EQ(parti(f), (QStringList{"Gialli", "Neri"}));
    f.comune = QStringLiteral("100% Paese");
    EXPECT_EQ(parti(f), QStringList{"Bianchi"});

    // A "%" typed in an exclusion is a character, not a wildcard: "1000 Colli" stays.
    f = FiltroArea();
    // Region 07 alone gives Bianchi, Gialli, Neri and Verdi; the exclusion then removes only the
    // town that begins with "100%", that of Bianchi.
    f.butscelto = 1;
    f.codreg = QStringLiteral("07");
    f.nocom = QStringLiteral("100%");
    EXPECT_EQ(parti(f), (QStringList{"Gialli", "Neri", "Verdi"}));
    // An exclusion works on the beginning of the name: "ro" removes both spellings of Roma. The
    // province "xx" matches nobody and removes nothing.
    f.nocom = QStringLiteral("ro");
    f.noprov = QStringLiteral("xx");
    EXPECT_EQ(parti(f), (QStringList{"Bianchi", "Verdi"}));

    // A group of regions: one placeholder per code.
    f = FiltroArea();
    f.butscelto = 2;
    // The codes are joined two digits at a time: "010411" means regions 01, 04 and 11.
    f.grupporeg = QStringLiteral("010411");
    EXPECT_EQ(condizioneArea(f, QStringLiteral("f")).sql.count(u'?'), 3);
    EXPECT_EQ(parti(f), (QStringList{"Blu", "Rossi", "Viola"}));

    // A province in capitals, the municipality excluded, the province exclusion not applied.
    f = FiltroArea();
    f.butscelto = 4;
    // Both "RM" and "rm" match, and the town exclusion removes the two in Roma. Had the province
    // exclusion been applied too, the list would be empty.
    f.prov = QStringLiteral("rm");
    f.nocom = QStringLiteral("roma");
    f.noprov = QStringLiteral("rm");
    EXPECT_EQ(parti(f), (QStringList{"Bianchi", "Verdi"}));
}

TEST(FiltroArea, LaSceltaDelDialogo)
{
    // Region "00" is no choice. A group takes two to six codes of two digits: "01" is too short,
    // "01041" has an odd length and fourteen digits are too many, while twelve digits between
    // blanks are accepted.
    const struct {
        int scelta;
        const char *testo;
        bool valida;
    } casi[] = {
        {1, "00", false}, {1, "07", true},       {2, "0104", true}, {2, "01", false},  {2, "01041", false},
        {2, "", false},   {2, "01020304050607", false}, {2, " 010203040506 ", true}, {3, "", false},
        {3, " Roma ", true}, {4, "", false},    {4, "ROMA", true},
    };
    for (const auto &c : casi) {
        SceltaArea s;
        s.butscelto = c.scelta;
        const QString t = QString::fromLatin1(c.testo);
        (c.scelta == 1 ? s.codreg : c.scelta == 2 ? s.grupporeg : c.scelta == 3 ? s.comune : s.prov) = t;
        // Set in each case to show that an exclusion alone does not make up for an empty main
        // field.
        s.nocom = QStringLiteral(" Tivoli ");
        EXPECT_EQ(filtroDaScelta(s).has_value(), c.valida) << c.scelta << ' ' << c.testo;
    }
    SceltaArea s;
    s.butscelto = 4;
    // The province is reduced to its first two letters, "RO", and the town is dropped because
    // choice 4 does not use it.
    s.prov = QStringLiteral("ROMA");
    s.comune = QStringLiteral("ignorato");
    s.nocom = QStringLiteral(" Tivoli ");
    const auto f = filtroDaScelta(s);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->prov, QStringLiteral("RO"));
    EXPECT_TRUE(f->comune.isEmpty());
    EXPECT_EQ(f->nocom, QStringLiteral("Tivoli"));
    // A filter turned into a map and back keeps its province, while an empty map gives no filter
    // at all.
    EXPECT_EQ(filtroDaMappa(mappaFiltro(*f))->prov, QStringLiteral("RO"));
    EXPECT_FALSE(filtroDaMappa({}));
}

} // namespace

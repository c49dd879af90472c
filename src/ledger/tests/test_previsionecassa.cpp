// The cash forecast: the open documents by a reference date, with their due dates and further
// due items, and the money on the cash and bank sub-accounts.
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "ledger/core/previsionecassa.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/core/stampaqt.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Checks the cash forecast on a company database that the tests fill with their own rows. The
// first tests store documents and further due items, run the calculation up to 30 June 2012 and
// compare the amounts for sales and purchases, the counts of older documents and the texts shown
// to the user. The last test enters through PrevSitCassa instead, which first checks the date and
// rebuilds the account totals. The globals odbzelnor, odatigen and arrayvaluta carry state into
// the tested code, so the environment must be valid and the year selected before a calculation.
const QDate kOggi(2012, 6, 15);
const QDate kRiferimento(2012, 6, 30);

// An open document as the forecast reads it.
struct Documento {
    int settore = 2;           // 2 sales, 1 purchases
    int codspesa = 2;          // 2 invoice, 3 credit note
    double importot = 0;
    // Already collected, so it comes off the total: 1,220 with 220 collected leaves 1,000.
    double riscosso = 0;
    double ritirpef = 0;
    double ritprevi = 0;
    // A document with no due date at all is taken as already due, for its whole amount.
    QDate scad1, scad2;
    // With both left at 0 the whole of importot falls on scad1.
    double rata1 = 0, rata2 = 0;
    QList<QPair<QDate, double>> ulteriori;  // further due items
    QDate datareg = QDate(2012, 3, 1);
    // Empty while the document is open; a date here takes it out of the forecast.
    QDate datasaldo;
    bool tipo = false;         // a payment entry
    int valuta = 2;            // 1 lire, 2 euro
};

class Previsione : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a company that
    // did not open.
    void SetUp() override
    {
        ASSERT_TRUE(ambiente.valido());
        odatigen->puntaesercizio(2012);
    }

    // Stores the header in partcapo and each further due item in scadenze, tied by numreg. The
    // assertions return from this helper alone: after a failed insert the test goes on and its
    // totals will be wrong too.
    void documento(const Documento &d)
    {
        const int numreg = ++numreg_;
        ASSERT_TRUE(ambiente.esegui(
            QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, importot, riscosso, "
                           "ritirpef, ritprevi, datascadf1, datascadf2, impscad1, impscad2, datasaldo, valuta) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {numreg, d.datareg, d.settore, d.tipo, d.codspesa, d.importot, d.riscosso, d.ritirpef, d.ritprevi, d.scad1,
             d.scad2, d.rata1, d.rata2, d.datasaldo, d.valuta}));
        for (const auto &u : d.ulteriori)
            ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.scadenze (scad_id, datascad, numpartita, importo) "
                                                       "VALUES (?, ?, ?, ?)"),
                                        {++scadid_, u.first, numreg, u.second}));
    }
    // Empties both tables together, since due items left behind could attach to no header. The
    // counters are not reset, so numbers keep growing within a test.
    void svuota()
    {
        ASSERT_TRUE(ambiente.esegui(QStringLiteral("DELETE FROM czelnor.partcapo")));
        ASSERT_TRUE(ambiente.esegui(QStringLiteral("DELETE FROM czelnor.scadenze")));
    }
    // Returns a value, so it cannot use the ASSERT macros, which need a void function. A failed
    // calculation is recorded by EXPECT_TRUE and an empty forecast is returned, so the caller's
    // comparisons still run.
    PrevisioneCassa calcola()
    {
        const auto p = calcolaPrevisioneCassa(*odbzelnor, kRiferimento, 2012, QDate(2012, 1, 1));
        EXPECT_TRUE(p.has_value());
        return p.value_or(PrevisioneCassa{});
    }

    // GoogleTest builds a new fixture for each test, so the company is set up again and both
    // counters restart at 0.
    AmbienteAzienda ambiente{2, 2012};
    int numreg_ = 0;
    int scadid_ = 0;
};

// An invoice with one due date.
Documento unaScadenza(double importot, QDate scad1, int settore = 2)
{
    Documento d;
    d.settore = settore;
    d.importot = importot;
    d.scad1 = scad1;
    return d;
}

// Two due dates within the horizon (31 May and 20 June) of an invoice of 1,220.00 in three
// instalments of 400, 400 and 420.
Documento treRate(QList<QPair<QDate, double>> ulteriori)
{
    Documento d;
    d.importot = 1220;
    d.scad1 = QDate(2012, 5, 31);
    d.scad2 = QDate(2012, 6, 20);
    d.rata1 = 400;
    d.rata2 = 400;
    // The third instalment of 420 has no field of its own: it exists only if the caller lists it
    // here. With an empty list the part not covered by the two instalments is still expected,
    // 1,220 and not 800.
    d.ulteriori = ulteriori;
    return d;
}

TEST_F(Previsione, PartiteAperteAllaData)
{
    const Documento fattura = unaScadenza(1220, QDate(2012, 5, 31));
    Documento nota = fattura;
    nota.codspesa = 3;
    nota.importot = 122;
    Documento ritenuta = fattura;
    ritenuta.importot = 1200;
    ritenuta.ritirpef = 200;
    Documento incassata = fattura;
    incassata.riscosso = 220;
    Documento senzaScadenza = fattura;
    senzaScadenza.scad1 = QDate();
    Documento secondaOltre = treRate({});
    // Moves the second date past the horizon, which leaves the first instalment of 400. The
    // purchase below is copied after this change and inherits it.
    secondaOltre.scad2 = QDate(2012, 7, 31);
    Documento acquisto = secondaOltre;
    acquisto.settore = 1;
    acquisto.ritirpef = 200;  // the supplier's withholding does not reduce what is paid
    Documento primaOltre = fattura;
    primaOltre.scad1 = QDate(2012, 7, 1);
    // These three are each left out for a different reason: a settlement date, the payment flag,
    // and codspesa 1, which is neither invoice nor credit note.
    Documento saldata = fattura;
    saldata.datasaldo = QDate(2012, 6, 1);
    Documento pagamento = fattura;
    pagamento.tipo = true;
    Documento movimento = fattura;
    movimento.codspesa = 1;
    Documento vecchia = fattura;
    // Registered before 2012 and still open: the amount counts in full and the document is also
    // counted in ctrvenold, or in ctracqold for a purchase.
    vecchia.datareg = QDate(2011, 11, 30);
    Documento vecchioAcquisto = fattura;
    vecchioAcquisto.settore = 1;
    vecchioAcquisto.datareg = QDate(2011, 12, 30);
    Documento oggi = fattura;
    // Due on the reference date itself, not on kOggi. Together with primaOltre, due one day later,
    // it fixes the limit as inclusive.
    oggi.scad1 = kRiferimento;

    // The expected amounts separate documents with a single due date (venscadute, acqscadute) from
    // those paid in instalments (veninscad, acqinscad), even when the first instalment is past.
    // The two counters default to 0, so only the last case states them.
    struct Caso {
        const char *descrizione;
        QList<Documento> documenti;
        double venscadute, veninscad, acqscadute, acqinscad;
        int ctrvenold = 0, ctracqold = 0;
    };
    // For instalments, what falls after 30 June is left out. With a third item of 420 on 20 July,
    // 1,220 - 420 = 800; with 200 on 25 June and 220 on 25 July, 400 + 400 + 200 = 1,000; with
    // both within June, the full 1,220. Withholding on a sale is taken off, 1,200 - 200 = 1,000,
    // and a credit note of 122 counts as -122.
    const Caso casi[] = {
        {"fattura con una scadenza", {fattura}, 1220, 0, 0, 0},
        {"nota di credito in negativo", {nota}, -122, 0, 0, 0},
        {"ritenuta trattenuta dal cliente", {ritenuta}, 1000, 0, 0, 0},
        {"gia incassata in parte", {incassata}, 1000, 0, 0, 0},
        {"senza scadenze", {senzaScadenza}, 1220, 0, 0, 0},
        {"scadenza alla data di riferimento", {oggi}, 1220, 0, 0, 0},
        {"seconda scadenza oltre", {secondaOltre}, 0, 400, 0, 0},
        {"due scadenze senza ulteriori", {treRate({})}, 0, 1220, 0, 0},
        {"terza oltre", {treRate({{QDate(2012, 7, 20), 420}})}, 0, 800, 0, 0},
        {"terza entro e quarta oltre",
         {treRate({{QDate(2012, 6, 25), 200}, {QDate(2012, 7, 25), 220}})}, 0, 1000, 0, 0},
        {"terza e quarta entro", {treRate({{QDate(2012, 6, 25), 200}, {QDate(2012, 6, 28), 220}})}, 0, 1220, 0, 0},
        {"acquisto con seconda oltre", {acquisto}, 0, 0, 0, 400},
        {"prima scadenza oltre: non presa", {primaOltre}, 0, 0, 0, 0},
        {"saldata, pagamento o movimento: non presi", {saldata, pagamento, movimento}, 0, 0, 0, 0},
        {"esercizio precedente", {vecchia, vecchioAcquisto}, 1220, 0, 1220, 0, 1, 1},
    };
    for (const Caso &c : casi) {
        // Adds the case's description to each failure message, as the comparisons are the same for
        // all cases.
        SCOPED_TRACE(c.descrizione);
        // Without this the documents of the earlier cases would add to the totals.
        svuota();
        for (const Documento &d : c.documenti)
            documento(d);
        const PrevisioneCassa p = calcola();
        EXPECT_DOUBLE_EQ(p.venscadute, c.venscadute);
        EXPECT_DOUBLE_EQ(p.veninscad, c.veninscad);
        EXPECT_DOUBLE_EQ(p.acqscadute, c.acqscadute);
        EXPECT_DOUBLE_EQ(p.acqinscad, c.acqinscad);
        EXPECT_EQ(p.ctrvenold, c.ctrvenold);
        EXPECT_EQ(p.ctracqold, c.ctracqold);
    }
}

// Documents still open from the years kept in lire count in euro, as the rest of the forecast.
TEST_F(Previsione, DocumentiInLireContanoInEuro)
{
    // The third column is the value in euro of one unit, the fourth the code that a document
    // carries in valuta. Rows are not in code order: lire, code 1, are in the second.
    arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                          {QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1}};
    // In lire, 3,872,540 - 1,936,270 collected leaves 1,936,270, which at 1,936.27 per euro is
    // 1,000.
    Documento vendita = unaScadenza(3872540, QDate(2001, 10, 31));
    vendita.datareg = QDate(2001, 9, 1);
    vendita.riscosso = 1936270;
    vendita.valuta = 1;
    // The instalments are worth 1,000, 1,500 and 500 euro. The last falls on 25 July, after the
    // horizon, so 2,500 is expected.
    Documento acquisto = treRate({{QDate(2012, 7, 25), 968135}});
    acquisto.settore = 1;
    acquisto.datareg = QDate(2001, 3, 1);
    acquisto.importot = 5808810;
    acquisto.rata1 = 1936270;
    acquisto.rata2 = 2904405;
    acquisto.valuta = 1;
    documento(vendita);
    documento(acquisto);
    const PrevisioneCassa p = calcola();
    // The table is global: it is emptied as soon as the calculation is done, before the checks, so
    // that later tests do not inherit these rates.
    arrayvaluta = Matrice();
    EXPECT_DOUBLE_EQ(p.venscadute, 1000);
    EXPECT_DOUBLE_EQ(p.acqinscad, 2500);
    EXPECT_EQ(p.ctrvenold, 1);
    EXPECT_EQ(p.ctracqold, 1);
}

TEST_F(Previsione, UscitaNettaColSegno)
{
    documento(unaScadenza(5000, QDate(2012, 6, 10)));
    documento(unaScadenza(7000, QDate(2012, 6, 10), 1));
    const PrevisioneCassa p = calcola();
    EXPECT_DOUBLE_EQ(p.totven(), 5000);
    EXPECT_DOUBLE_EQ(p.totacq(), 7000);
    // Sales minus purchases, 5,000 - 7,000, so a net outflow is negative.
    EXPECT_DOUBLE_EQ(p.netto(), -2000);
    const auto riga = rigaPrevisioneCassa(p);
    ASSERT_EQ(riga->righe(), 1);
    ASSERT_EQ(riga->numeroColonne(), 10);
    // Values arrive as text already formatted the Italian way, with two decimals for amounts and
    // none for the counters. With liquioggi at 0, totliqui equals the net figure.
    const struct {
        const char *campo, *atteso;
    } attesi[] = {{"venscadute", "5.000,00"}, {"veninscad", "0,00"},   {"totven", "5.000,00"}, {"acqscadute", "7.000,00"},
                  {"acqinscad", "0,00"},      {"totacq", "7.000,00"},  {"liquioggi", "0,00"},  {"ctrvenold", "0"},
                  {"ctracqold", "0"},         {"totliqui", "-2.000,00"}};
    for (const auto &a : attesi)
        EXPECT_EQ(riga->valore(0, QString::fromLatin1(a.campo)).toString(), QString::fromLatin1(a.atteso)) << a.campo;
    EXPECT_TRUE(descrizionePrevisione(p).isEmpty());
}

TEST_F(Previsione, NessunaPartitaENessunContoDiCassa)
{
    const PrevisioneCassa p = calcola();
    // The flags tell "nothing found" from a total that happens to be 0, and select the two
    // messages below.
    EXPECT_FALSE(p.documenti);
    EXPECT_FALSE(p.contiliquidi);
    EXPECT_EQ(descrizionePrevisione(p), QStringLiteral("Non risultano partite aperte scadute o in scadenza"));
    EXPECT_EQ(notaPrevisione(p),
              QStringLiteral("Sul piano dei conti non risultano sottoconti indicati come di Cassa/Banca."));
    EXPECT_EQ(rigaPrevisioneCassa(p)->valore(0, QStringLiteral("liquioggi")).toString(), QStringLiteral("0,00"));
}

TEST_F(Previsione, DataRifiutataSenzaRicostruzione)
{
    ASSERT_TRUE(ambiente.conto(QStringLiteral("100000"), QStringLiteral("Attività"), QStringLiteral("A")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("200000"), QStringLiteral("Passività"), QStringLiteral("P")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("201000"), QStringLiteral("Patrimonio"), QStringLiteral("P")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("101000"), QStringLiteral("Disponibilità"), QStringLiteral("A")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("101001"), QStringLiteral("Cassa"), QStringLiteral("A")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("101002"), QStringLiteral("Banca"), QStringLiteral("A")));
    ASSERT_TRUE(ambiente.conto(QStringLiteral("201001"), QStringLiteral("Capitale"), QStringLiteral("P")));
    // The account row 101000 is flagged along with its two sub-accounts, to show that it is not
    // added on top of them.
    ASSERT_TRUE(ambiente.esegui(QStringLiteral("UPDATE czelnor.pconti SET cassabanca = 1 WHERE id IN ('101000', '101001', "
                                               "'101002')")));
    // Stale totals that only the rebuild corrects.
    ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, totcompe) "
                                               "VALUES (900000, 2012, '101001', 999)")));
    // A movement putting 1,500.00 in the bank and 250.00 in the cash, settled at once.
    ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.partcapo (numreg, datareg, settore, tipo, codspesa, "
                                               "datasaldo) VALUES (1, '2012-02-01', 2, 0, 1, '2012-02-01')")));
    const struct {
        int id;
        const char *conto, *da;
        double importo;
    } righe[] = {{1, "101002", "D", 1500}, {2, "101001", "D", 250}, {3, "201001", "A", 1750}};
    // The account code is also stored split: 101002 gives gruppo 1, conto 1, sotto 2.
    for (const auto &r : righe)
        ASSERT_TRUE(ambiente.esegui(QStringLiteral("INSERT INTO czelnor.partmovi (id_movi, numreg_id, datareg, dareavere, "
                                                   "importo, contoalfa, gruppo, conto, sotto) "
                                                   "VALUES (?, 1, '2012-02-01', ?, ?, ?, ?, ?, ?)"),
                                    {r.id, QString::fromLatin1(r.da), r.importo, QString::fromLatin1(r.conto),
                                     QString::fromLatin1(r.conto).left(1).toInt(), QString::fromLatin1(r.conto).mid(1, 2).toInt(),
                                     QString::fromLatin1(r.conto).mid(3).toInt()}));
    const auto totaleCassa = [&] {
        return ambiente.leggi(QStringLiteral("SELECT totcompe FROM czelnor.conteser WHERE id_anno = 2012 AND vocepianoc = '101001'"))
            .toDouble();
    };

    RisponditoreScriptato avvisi;
    PrevisioneCassa p;
    // Yesterday, or the empty date of a cancelled prompt: refused, nothing rebuilt.
    for (const QDate &d : {kOggi.addDays(-1), QDate()}) {
        avvisi.poi(QStringLiteral("S"), QStringLiteral("La data di riferimento non può essere anteriore a oggi."));
        EXPECT_EQ(PrevSitCassa(d, kOggi, p), EsitoPrevisione::DataRifiutata);
        // Still the stale 999: the refusal comes before the rebuild.
        EXPECT_DOUBLE_EQ(totaleCassa(), 999);
    }
    // Today is accepted: the totals are rebuilt, and the money on hand is the cash and bank
    // sub-accounts' (not the account row's).
    EXPECT_EQ(PrevSitCassa(kOggi, kOggi, p), EsitoPrevisione::Calcolata);
    EXPECT_DOUBLE_EQ(totaleCassa(), 250);
    EXPECT_TRUE(p.contiliquidi);
    // 1,500 in the bank plus 250 in cash; adding the account row's own 1,750 would double it.
    EXPECT_DOUBLE_EQ(p.liquioggi, 1750);
    EXPECT_EQ(rigaPrevisioneCassa(p)->valore(0, QStringLiteral("liquioggi")).toString(), QStringLiteral("1.750,00"));
    EXPECT_TRUE(notaPrevisione(p).isEmpty());
    EXPECT_EQ(avvisi.rimasti(), 0);
}

} // namespace

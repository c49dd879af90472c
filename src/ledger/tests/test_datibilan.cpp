// The balance figures: the cursor's rows and columns, the transit accounts dropped from an
// accrual reading, the write-off figure, the imbalance, the suspended items, the assets' share,
// and the stored totals left as a whole-year rebuild leaves them.
#include "frame/core/servizi.h"
#include "ledger/core/datibilan.h"
#include "ledger/core/ricostruzionetotali.h"
#include "ledger/tests/libromotore.h"
#include "testsupport/core/risponditorescriptato.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Opens a ledger on the engine given as the test parameter, posts entries to it and reads the
// figures that datibilan() returns. The helpers compare amounts as whole cents, so binary
// fractions cannot upset an equality check.
class Figure : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override { ASSERT_TRUE(libro.apri(GetParam(), 0)) << qPrintable(libro.errore()); }
    // A movement: debit on one account, credit on the other.
    void movimento(int n, const QDate &data, const char *dare, const char *avere, double importo)
    {
        // Both lines carry the same amount, so each movement balances by itself and an imbalance
        // in the figures comes from how they are read.
        Partita p = libro.partita(n, data, CODSPESA_MOVIMENTO);
        p.righe << LibroProva::riga(QString::fromLatin1(dare), QStringLiteral("D"), importo)
                << LibroProva::riga(QString::fromLatin1(avere), QStringLiteral("A"), importo);
        ASSERT_TRUE(libro.registra(p, false));
    }
    static int riga(const Risultato &f, const char *id)
    {
        // Ids are compared trimmed, so padding from an engine does not matter; -1 means that the
        // account is not in the cursor.
        for (int i = 0; i < f.righe(); ++i)
            if (f.testo(i, 0).trimmed() == QLatin1String(id))
                return i;
        return -1;
    }
    static qint64 cent(const Risultato &f, const char *id, const char *colonna)
    {
        const int i = riga(f, id);
        // A missing account gives -999999 instead of 0, so a check that expects zero cannot pass
        // just because the row is absent.
        return i < 0 ? -999999 : qRound64(f.numero(i, f.indiceColonna(QString::fromLatin1(colonna))) * 100);
    }
    LibroMotore libro;
};

TEST_P(Figure, CompetenzaSenzaTransitoConAbbuoni)
{
    movimento(1, QDate(2012, 2, 1), "101001", "401001", 1000);
    movimento(2, QDate(2012, 3, 1), "301001", "101001", 300);
    // The 40 sits on a transit account: the accrual reading drops the credit but keeps the debit
    // on 101001, which puts the two sides 40 apart.
    movimento(3, QDate(2012, 4, 1), "101001", "201005", 40);  // fornsosp
    movimento(4, QDate(2012, 5, 1), "301009", "101001", 30);  // abbuopassi, class C
    movimento(5, QDate(2012, 6, 1), "101001", "401002", 10);  // abbuoatti, class R
    movimento(6, QDate(2012, 7, 1), "999001", "101001", 5);   // profiperd
    const auto b = datibilan(1, 0);
    ASSERT_TRUE(b && b->cursore);
    const Risultato &f = *b->cursore;
    const QStringList colonne{"id",        "descr",     "classe",     "sotto",      "deducirpef", "gestcassa",
                              "codbilcee", "totcompe",  "totcassa",   "darecompe",  "darecassa",  "averecompe",
                              "averecassa", "dare",     "avere",      "saldo"};
    // The order counts as well as the names, because code may address columns by position, as the
    // assets' share test does with 7 and 9.
    ASSERT_EQ(f.numeroColonne(), colonne.size());
    for (int i = 0; i < colonne.size(); ++i)
        EXPECT_EQ(f.nomeColonna(i), colonne[i]);
    EXPECT_EQ(f.righe(), 31);
    // Ordered by class, then id.
    EXPECT_EQ(f.testo(0, 0).trimmed(), QStringLiteral("100000"));
    EXPECT_EQ(f.testo(f.righe() - 1, 0).trimmed(), QStringLiteral("501001"));
    // The class leads the ordering: by id alone 201000 would come first.
    EXPECT_LT(riga(f, "301001"), riga(f, "201000"));  // "C" before "P"

    // The transit is taken out of the sub-account, its account and its group alike, while the cash
    // column of the same row keeps the 40.
    EXPECT_EQ(cent(f, "201005", "totcompe"), 0);
    EXPECT_EQ(cent(f, "201005", "averecompe"), 0);
    EXPECT_EQ(cent(f, "201000", "averecompe"), 0);
    EXPECT_EQ(cent(f, "200000", "totcompe"), 0);
    EXPECT_EQ(cent(f, "201005", "averecassa"), 4000);
    // 1000 - 300 + 40 - 30 + 10 - 5 = 715. The cash side of the transit movement stays in.
    EXPECT_EQ(cent(f, "101001", "saldo"), 71500);
    EXPECT_EQ(cent(f, "401001", "avere"), 100000);
    EXPECT_EQ(qRound64(b->totatti * 100), 71500);
    // The 5 posted to 999001 counts among the liabilities, as a debit.
    EXPECT_EQ(qRound64(b->totpassi * 100), 500);
    // 300 + 30, the write-off on 301009 included; revenue is likewise 1000 + 10, with a minus sign
    // because credits are negative.
    EXPECT_EQ(qRound64(b->totcosti * 100), 33000);
    EXPECT_EQ(qRound64(b->totricavi * 100), -101000);
    // 715 + 5, assets and liabilities added with their signs.
    EXPECT_EQ(qRound64(b->saldopatrim * 100), 72000);
    EXPECT_EQ(qRound64(b->risultato * 100), 500);
    // Off by the transit's 40: worked out again with the write-off figure (30, then 30 − 10).
    EXPECT_EQ(qRound64(b->saldoecon * 100), -70000);
    // 720 - 700 = 20, what is left after the write-off figure has been applied.
    EXPECT_EQ(qRound64(b->sbilancio * 100), 2000);
    EXPECT_EQ(b->sospesi, 0);
    // The stored totals are the whole year's, transit included.
    EXPECT_EQ(libro.cent(QStringLiteral("201005"), "averecompe"), 4000);
}

TEST_P(Figure, CassaConSospesi)
{
    Partita fattura = libro.partita(1, QDate(2012, 4, 1), CODSPESA_FATTURA);
    fattura.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1000)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000);
    ASSERT_TRUE(libro.registra(fattura, false));
    Partita vecchio = libro.partita(2, QDate(2012, 6, 1), CODSPESA_FATTURA, true);
    // Dates the document in the year before the entry, which is what puts its 250 in altrieserc.
    vecchio.testata.datadocum = QDate(2011, 12, 1);
    vecchio.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 250)
                  << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 250);
    ASSERT_TRUE(libro.registra(vecchio, false));
    // The same figures are expected whether the year is open or closed.
    for (bool chiuso : {false, true}) {
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET chiuso = ? WHERE id_anno = 2012"), {chiuso ? 1 : 0}));
        // Points at the year again after the direct update, so that the current year's data
        // reflect the new flag.
        odatigen->puntaesercizio(2012);
        const auto b = datibilan(2, 0);
        ASSERT_TRUE(b && b->cursore) << chiuso;
        // Only the 250 collected counts as revenue on a cash basis; the 1,000 still owed goes to
        // sospesi.
        EXPECT_EQ(cent(*b->cursore, "401001", "saldo"), -25000) << chiuso;
        EXPECT_EQ(qRound64(b->sospesi * 100), -100000) << chiuso;
        EXPECT_EQ(qRound64(b->altrieserc * 100), -25000) << chiuso;
        // Cash: the receivable 1,000 and the collection 250 against revenue of 250.
        EXPECT_EQ(qRound64(b->sbilancio * 100), 0) << chiuso;
        // The stored accrual total holds the invoice alone: the collection of 250 is not in it.
        EXPECT_EQ(libro.cent(QStringLiteral("401001"), "averecompe"), 100000);
    }
}

INSTANTIATE_TEST_SUITE_P(Motori, Figure, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

// A separate fixture type, because GoogleTest instantiates parameters per suite: these tests run
// on SQLite only, with the same set-up and helpers.
class FigureSQLite : public Figure {};

TEST_P(FigureSQLite, SbilancioDiUnCentesimoEAbbuoniDiCassa)
{
    // One cent on the transit account, which the accrual reading drops on that side only, leaving
    // a gap of 0.01.
    movimento(1, QDate(2012, 2, 1), "101001", "201005", 0.01);
    Partita incasso = libro.partita(2, QDate(2012, 3, 1), CODSPESA_FATTURA, true);
    incasso.righe << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("D"), 40)
                  << LibroProva::riga(QStringLiteral("401002"), QStringLiteral("A"), 40);
    ASSERT_TRUE(libro.registra(incasso, false));
    const auto b = datibilan(1, 0);
    ASSERT_TRUE(b && b->cursore);
    // A collection's write-off is on both bases: the accrual figures hold it too.
    EXPECT_EQ(cent(*b->cursore, "401002", "saldo"), -4000);
    EXPECT_EQ(cent(*b->cursore, "401000", "totcompe"), -4000);
    // Compared without rounding: the one-cent gap must come back as exactly 0.
    EXPECT_EQ(b->sbilancio, 0);
}

TEST_P(FigureSQLite, PeriodoEQuoteCespiti)
{
    movimento(1, QDate(2012, 2, 1), "301001", "101001", 100);
    movimento(2, QDate(2012, 3, 10), "301001", "101001", 20);
    QList<int> chiamate;
    // Keeps a copy of the services so that the replacement below can be taken out at the end.
    const ServiziContabili prima = servizi();
    // Stands in for the assets' share: it records its arguments and adds 7 to the cost account, in
    // both the total and the debit column so that they stay in step. Columns 7 and 9 are totcompe
    // and darecompe.
    servizi().cespitiperbilan = [&](Risultato &f, int valuta, int modo, const QDate &) {
        chiamate << valuta << modo;
        for (int i = 0; i < f.righe(); ++i)
            if (f.testo(i, 0).trimmed() == QLatin1String("301001")) {
                f.sostituisci(i, f.indiceColonna(QStringLiteral("totcompe")), f.numero(i, 7) + 7);
                f.sostituisci(i, f.indiceColonna(QStringLiteral("darecompe")), f.numero(i, 9) + 7);
            }
        return true;
    };
    const auto marzo = datibilan(1, 0, QDate(2012, 3, 1), QDate(2012, 3, 31));
    ASSERT_TRUE(marzo);
    // Only the 20 of 10 March; the 100 of February is outside the range.
    EXPECT_EQ(cent(*marzo->cursore, "301001", "saldo"), 2000);
    EXPECT_TRUE(chiamate.isEmpty());
    EXPECT_EQ(libro.cent(QStringLiteral("301001"), "darecompe"), 12000);  // the whole year again

    // With the assets' share the year is read whole, whatever the range.
    const auto conCespiti = datibilan(1, 2, QDate(2012, 3, 1), QDate(2012, 3, 31));
    ASSERT_TRUE(conCespiti);
    // Two values in the list mean a single call.
    EXPECT_EQ(chiamate, (QList<int>{2, 2}));
    // 100 + 20 + 7: February is in despite the March range.
    EXPECT_EQ(cent(*conCespiti->cursore, "301001", "saldo"), 12700);
    EXPECT_EQ(qRound64(conCespiti->totcosti * 100), 12700);
    // The 7 lives in the returned cursor only; the stored total stays at 120.
    EXPECT_EQ(libro.cent(QStringLiteral("301001"), "darecompe"), 12000);
    // The replacement refers to the local list chiamate, so it must not outlive this test.
    servizi() = prima;
}

TEST_P(FigureSQLite, SoloRiclassificatiEContoInesistente)
{
    // Only these two accounts get a code, and a reading with 3 as first argument returns just the
    // rows that have one.
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET codbilcee = 'B7' WHERE id = '301001'")));
    ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.pconti SET codbilcee = 'A1' WHERE id = '401001'")));
    movimento(1, QDate(2012, 2, 1), "301001", "401001", 100);
    const auto riclassificati = datibilan(3, 0);
    ASSERT_TRUE(riclassificati);
    ASSERT_EQ(riclassificati->cursore->righe(), 2);
    EXPECT_EQ(riclassificati->cursore->testo(0, 0).trimmed(), QStringLiteral("301001"));
    EXPECT_EQ(qRound64(riclassificati->sbilancio * 100), 0);

    // Taken before the bad entry, to compare with the totals after the refused reading.
    const auto prima = libro.totali();
    Partita estranea = libro.partita(2, QDate(2012, 3, 1), CODSPESA_MOVIMENTO);
    estranea.righe << LibroProva::riga(QStringLiteral("301777"), QStringLiteral("D"), 5)
                   << LibroProva::riga(QStringLiteral("101001"), QStringLiteral("A"), 5);
    // Posting accepts an account that is not in the chart; it is datibilan() that stops on it.
    ASSERT_TRUE(libro.registra(estranea, false));
    RisponditoreScriptato risposte;
    risposte.poi(QStringLiteral("S"), QStringLiteral("Risultano contabili con conti inesistenti."));
    // The result is null, not a partial set of figures, and the stored totals stay as they were.
    EXPECT_FALSE(datibilan(1, 0));
    EXPECT_TRUE(libro.totali() == prima);
}

INSTANTIATE_TEST_SUITE_P(Motori, FigureSQLite, ::testing::Values(Motore::SQLite), nomeMotore);

} // namespace

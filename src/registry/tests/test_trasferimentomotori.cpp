// The statement of a party and the transfer of its entries, with a failure injected halfway, on
// both engines (SQLite and the PostgreSQL test server).
#include "frame/core/arrayfissi.h"
#include "frame/core/database_link.h"
#include "ledger/tests/libromotore.h"
#include "registry/core/estrattoconto.h"
#include "registry/core/trasferimento.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The tests here run once on each engine, against a ledger where customer 10 owns four entries and
// customer 20 none. Entries are moved with trasferiscipartite, then checked both through the
// computed statement and by counting headers. A database trigger makes the first transfer fail,
// which must leave everything as it was; once the trigger is dropped, a second transfer limited by
// date must succeed. The global currency table is replaced for the test and put back afterwards.
class TrasferimentoMotori : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        // Saved before any assertion can stop SetUp, so TearDown has the real table to restore
        // even when the engine does not open.
        valute = arrayvaluta;
        // The third column is the rate to euro. Entries refer to the lira as valuta 1 and to the
        // euro as 2.
        arrayvaluta = Matrice{{QStringLiteral("Lira"), QStringLiteral("L."), 1.0 / 1936.27, 1},
                              {QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2}};
        ASSERT_TRUE(libro.apri(GetParam(), 2)) << qPrintable(libro.errore());
        ASSERT_TRUE(libro.esegui(QStringLiteral("UPDATE czelnor.eserc SET valutaeser = 2")));
        odatigen->puntaesercizio(2012);
        for (int codice : {10, 20})
            ASSERT_TRUE(libro.esegui(QStringLiteral("INSERT INTO czelnor.anagcf (anag_id, natclifo, codclifo, denom, indir) "
                                                    "VALUES (?, 1, ?, ?, ?)"),
                                     {codice, codice, QStringLiteral("Soggetto %1").arg(codice),
                                      QStringLiteral("Via %1").arg(codice)}));
        // Entries of customer 10: lire of 1999, then euro.
        const struct {
            // Registration 3 falls exactly on the date used as limit in the second transfer, which
            // tests whether that day is included.
            int numreg;
            QDate data;
            int valuta;
            double importo;
        } partite[] = {{1, QDate(1999, 5, 1), 1, 1936270}, {2, QDate(2012, 1, 10), 2, 200},
                       {3, QDate(2012, 2, 10), 2, 300},      {4, QDate(2012, 3, 10), 2, 400}};
        for (const auto &d : partite) {
            Partita p = libro.partita(d.numreg, d.data, CODSPESA_MOVIMENTO);
            p.testata.codcliforn = 10;
            p.testata.valuta = d.valuta;
            p.testata.valutaorig = d.valuta;
            p.testata.denom = QStringLiteral("Soggetto 10");
            // Both lines carry the same amount, one on D and one on A, so each entry balances.
            p.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), d.importo)
                    << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), d.importo);
            ASSERT_TRUE(libro.registra(p, false));
        }
    }
    void TearDown() override { arrayvaluta = valute; }
    double saldo(int codice)
    {
        Estratto e;
        EXPECT_EQ(calcolaestratto({1, codice, 0, false, 0, 0}, e), EsitoEstratto::Calcolato);
        return e.saldo;
    }
    // Counting headers directly checks the move without relying on the statement's arithmetic.
    int partitedi(int codice)
    {
        return libro.leggi(QStringLiteral("SELECT count(*) FROM czelnor.partcapo WHERE codcliforn = ?"), {codice}).toInt();
    }
    // The write of header 3 fails.
    bool guasto()
    {
        // ABORT undoes only the failing statement and leaves the transaction open, so reversing
        // earlier statements is up to the transfer.
        if (GetParam() == Motore::SQLite)
            return libro.esegui(QStringLiteral("CREATE TRIGGER czelnor.guasto BEFORE UPDATE ON partcapo "
                                               "WHEN NEW.numreg = 3 BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
        // The function must exist before the trigger that names it, hence the order around &&.
        // RETURN NEW lets the other headers through; returning NULL would silently skip their
        // update.
        return libro.esegui(QStringLiteral("CREATE FUNCTION czelnor.guasto() RETURNS trigger AS $f$ BEGIN "
                                           "IF NEW.numreg = 3 THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; END "
                                           "$f$ LANGUAGE plpgsql")) &&
               libro.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON czelnor.partcapo FOR EACH ROW "
                                           "EXECUTE FUNCTION czelnor.guasto()"));
    }
    bool ripara()
    {
        // On PostgreSQL only the trigger is dropped; the function stays but nothing calls it any
        // more.
        return libro.esegui(GetParam() == Motore::SQLite ? QStringLiteral("DROP TRIGGER czelnor.guasto")
                                                          : QStringLiteral("DROP TRIGGER guasto ON czelnor.partcapo"));
    }

    LibroMotore libro;
    Matrice valute;
};

TEST_P(TrasferimentoMotori, EstrattoInEuroEUnGuastoAMetaNonSpostaNulla)
{
    EXPECT_NEAR(saldo(10), 1900, 0.001);  // 1,936,270 lire are 1,000.00 euro
    ASSERT_TRUE(guasto());
    // The receiving party comes before the giving one: 20 takes over the entries of 10.
    const RisultatoTrasferimento r = trasferiscipartite({1, 20, 10, QDate()});
    EXPECT_EQ(r.esito, EsitoTrasferimento::Errore);
    // Level 0 means the failed transfer closed its transaction, so the reads below see committed
    // data and the next transfer starts afresh.
    EXPECT_EQ(libro.link().txnlevel(), 0);
    EXPECT_EQ(partitedi(10), 4);
    EXPECT_EQ(partitedi(20), 0);
    EXPECT_NEAR(saldo(10), 1900, 0.001);
    EXPECT_NEAR(saldo(20), 0, 0.001);
    ASSERT_TRUE(ripara());
    // The limit includes its own day: registrations 3 and 4 move, 300 + 400 = 700, and 1000 + 200
    // = 1200 stays with customer 10.
    const RisultatoTrasferimento dopo = trasferiscipartite({1, 20, 10, QDate(2012, 2, 10)});
    ASSERT_EQ(dopo.esito, EsitoTrasferimento::Trasferite);
    EXPECT_EQ(dopo.partite, 2);
    EXPECT_NEAR(saldo(10), 1200, 0.001);
    EXPECT_NEAR(saldo(20), 700, 0.001);
    // The header keeps its own copy of the name, so the transfer has to rewrite it along with the
    // code.
    EXPECT_EQ(libro.leggi(QStringLiteral("SELECT denom FROM czelnor.partcapo WHERE numreg = 4")).toString().trimmed(),
              QStringLiteral("Soggetto 20"));
}

INSTANTIATE_TEST_SUITE_P(Motori, TrasferimentoMotori, ::testing::Values(Motore::SQLite, Motore::PostgreSQL), nomeMotore);

} // namespace

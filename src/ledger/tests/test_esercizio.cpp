// The fiscal year record: every field read and written, the counters locked in the save's
// transaction, the effective settlement parameters.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/transazione.h"
#include "ledger/core/esercizio.h"
#include "testsupport/azienda/ambienteazienda.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Checks the values derived without a database: a quarterly rate of zero or less falls back to
// 1.50 and a negative minimum becomes 0, while positive values pass unchanged.
TEST(Esercizio, ParametriEffettivi)
{
    struct Caso {
        double tassotrim, attesoTasso, minimoiva, attesoMinimo;
    } casi[] = {{0, 1.50, -5, 0}, {-1, 1.50, 0, 0}, {1, 1, 25.82, 25.82}, {2.5, 2.5, 10, 10}};
    for (const Caso &c : casi) {
        Esercizio e;
        e.tassotrim = c.tassotrim;
        e.minimoiva = c.minimoiva;
        EXPECT_DOUBLE_EQ(e.tassoTrimestrale(), c.attesoTasso);
        EXPECT_DOUBLE_EQ(e.minimoVersamento(), c.attesoMinimo);
    }
    EXPECT_EQ(valutaLibriAnno(2001, 1), 1);
    // From 2002 the result is 2 even when 1 is passed in; in 2001 the 1 is kept.
    EXPECT_EQ(valutaLibriAnno(2002, 1), 2);
    const Esercizio nuovo = nuovoEsercizio(2013);
    EXPECT_EQ(nuovo.natura, NATURA_NORMALE);
    EXPECT_EQ(nuovo.n2fnonstd, QStringLiteral("B"));
    EXPECT_EQ(nuovo.valutaeser, 2);
    EXPECT_EQ(nuovo.ctfattven, 0);
    EXPECT_EQ(nuovoEsercizio(1999, NATURA_PREGRESSO, 1).valutaeser, 1);
    // Adding or removing a field of the record changes this count.
    EXPECT_EQ(campiEserc().size(), 26);
}

TEST(Esercizio, LettoScrittoECorrente)
{
    AmbienteAzienda ambiente(2, 2012);
    ASSERT_TRUE(ambiente.valido());
    auto letto = leggiRigaEsercizio(*odbzelnor, 2012);
    ASSERT_TRUE(letto.ok);
    ASSERT_TRUE(letto.esercizio);
    EXPECT_EQ(letto.esercizio->n2fnonstd, QStringLiteral("B"));
    EXPECT_TRUE(letto.esercizio->normale());

    {
        // The inner block ends the transaction before the year is read back.
        Transazione t(*odbzelnor);
        auto bloccato = leggiEsercizioPerAggiornare(t, 2012);
        ASSERT_TRUE(bloccato.ok && bloccato.esercizio);
        Esercizio e = *bloccato.esercizio;
        e.ctfattven = 12;
        e.num2fatt = QStringLiteral("A");
        e.lastdfven = QDate(2012, 4, 2);
        e.ctprotacq = 5;
        e.bolloven = QDate(2012, 3, 31);
        // A third decimal, to show the rounding: -12.345 reads back as -12.35, the half cent going
        // away from zero.
        e.riportoiva = -12.345;
        e.chiuso = true;
        ASSERT_TRUE(scriviEsercizio(t, e));
        ASSERT_TRUE(t.commit());
    }
    // Loads the year again after the commit, so that esercizioCorrente() gives the saved values.
    odatigen->puntaesercizio(2012);
    const auto corrente = esercizioCorrente();
    ASSERT_TRUE(corrente);
    EXPECT_EQ(corrente->ctfattven, 12);
    EXPECT_EQ(corrente->num2fatt, QStringLiteral("A"));
    EXPECT_EQ(corrente->lastdfven, QDate(2012, 4, 2));
    EXPECT_EQ(corrente->ctprotacq, 5);
    EXPECT_EQ(corrente->bolloven, QDate(2012, 3, 31));
    EXPECT_DOUBLE_EQ(corrente->riportoiva, -12.35);  // stored at the cent
    EXPECT_TRUE(corrente->chiuso);
    EXPECT_EQ(odatigen->esercinit, QDate(2012, 1, 1));

    // A year without a row: read, not found; written, refused; made current, nothing.
    const auto mancante = leggiRigaEsercizio(*odbzelnor, 2030);
    // ok says that the query worked, not that a row was found; callers have to test both.
    EXPECT_TRUE(mancante.ok);
    EXPECT_FALSE(mancante.esercizio);
    Transazione t(*odbzelnor);
    // Writing only updates an existing year: it fails where there is no row instead of adding one.
    EXPECT_FALSE(scriviEsercizio(t, nuovoEsercizio(2030)));
    odatigen->puntaesercizio(2030);
    EXPECT_FALSE(esercizioCorrente());
}

TEST(Esercizio, UnaTransazioneAnnullataNonMuoveIContatori)
{
    AmbienteAzienda ambiente(2, 2012);
    ASSERT_TRUE(ambiente.valido());
    {
        // The write succeeds inside the block, but the transaction goes out of scope without a
        // commit, so the counter must read 0 again.
        Transazione t(*odbzelnor);
        auto e = leggiEsercizioPerAggiornare(t, 2012).esercizio;
        ASSERT_TRUE(e);
        e->ctprotacq = 99;
        ASSERT_TRUE(scriviEsercizio(t, *e));
    }
    EXPECT_EQ(leggiRigaEsercizio(*odbzelnor, 2012).esercizio->ctprotacq, 0);
    // Outside a transaction nothing is read for update.
    Transazione chiusa(*odbzelnor);
    // The object still exists but its transaction has ended, so the locked read must report
    // failure even though the 2012 row is there.
    chiusa.rollback();
    EXPECT_FALSE(leggiEsercizioPerAggiornare(chiusa, 2012).ok);
}

} // namespace

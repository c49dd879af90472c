// The upgrade of a company's database of an older layout: what is missing is added in one
// transaction, the rows stay, and a failure in the middle leaves the database as it was.
#include "archiviovecchio.h"
#include "frame/core/database_link.h"
#include "schema/core/aggiornamentoarchivio.h"
#include "schema/core/schema.h"
#include "testsupport/azienda/aziendatemporanea.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrin::test {
namespace {

// A company's database on one engine, through a link.
struct Archivio {
    const char *nome;
    // Just one of `sqlite` and `server` is set, according to the engine; it owns the database that
    // `link` is connected to.
    std::unique_ptr<AziendaTemporanea> sqlite;
    std::unique_ptr<DatabasePostgresProva> server;
    // Declared last and so destroyed first: the link is gone before the temporary file or server
    // database under it is removed.
    std::unique_ptr<database_link> link;
};

// Builds a new company with the current layout, which each test then ages by hand. The checks are
// EXPECT because ASSERT works only in functions returning void, so a failure here is recorded and
// the caller goes on.
std::unique_ptr<Archivio> archivio(Motore motore)
{
    auto a = std::make_unique<Archivio>();
    if (motore == Motore::SQLite) {
        a->nome = "SQLite";
        a->sqlite = std::make_unique<AziendaTemporanea>(2, 2012);
        EXPECT_TRUE(a->sqlite->valida());
        a->link = apriAziendaSQLite(a->sqlite->fileAzienda());
    } else {
        a->nome = "PostgreSQL";
        a->server = std::make_unique<DatabasePostgresProva>();
        EXPECT_TRUE(a->server->valido()) << a->server->errore().toStdString();
        a->link = a->server->apriConAzienda(2, 2012);
        EXPECT_TRUE(a->server->errore().isEmpty()) << a->server->errore().toStdString();
    }
    EXPECT_TRUE(a->link->aperto());
    return a;
}

// Answers -1 when the count cannot be read, so that a failed query differs from an empty journal.
int righeJournal(database_link &l)
{
    const auto r = l.eseguiquery2(QStringLiteral("SELECT count(*) FROM czelnor.partcapo"));
    return r && r->righe() == 1 ? r->valore(0, 0).toInt() : -1;
}

// Each test runs through both engines, since the upgrade must give the same result on either.
const Motore MOTORI[] = {Motore::SQLite, Motore::PostgreSQL};

TEST(AggiornamentoArchivio, AggiungeColonnaEIndiceETieneLeRighe)
{
    for (Motore motore : MOTORI) {
        const auto a = archivio(motore);
        SCOPED_TRACE(a->nome);
        RisponditoreScriptato nessunMessaggio;
        database_link &l = *a->link;
        rendiVecchio(l);
        // Confirms the starting point; were the column still there or the version current, the
        // upgrade would pass without having done anything.
        ASSERT_EQ(AggiornamentoArchivio::leggiVersione(l), 0);
        ASSERT_FALSE(haColonnaNuova(l));

        AggiornamentoArchivio::Esito esito;
        QString motivo;
        ASSERT_TRUE(AggiornamentoArchivio::aggiorna(l, esito, motivo)) << motivo.toStdString();
        EXPECT_EQ(esito.versioneTrovata, 0);
        // The list is compared whole and in order, column before index, so an unexpected extra
        // addition fails the test as well.
        EXPECT_EQ(esito.aggiunte,
                  (QStringList{QStringLiteral("colonna partcapo.datattvers"), QStringLiteral("indice partcapo_diapertura")}));
        // The three rows survive, each with an empty value in the added column.
        EXPECT_EQ(righeConColonnaNuova(l), RIGHE_AGGIORNATE);
        EXPECT_TRUE(haIndice(l, QStringLiteral("partcapo_diapertura")));
        EXPECT_EQ(AggiornamentoArchivio::leggiVersione(l), VERSIONE_ARCHIVI);
        // A new row takes the column's empty default.
        esegui(l, QStringLiteral("INSERT INTO czelnor.partcapo (numreg, causale) VALUES (4, 'quarta')"));
        // Rows come ordered by `numreg`, so position 3 is the fourth one; value() gives an empty
        // string when it is missing, and the comparison fails without a crash.
        EXPECT_EQ(righeConColonnaNuova(l).value(3), QStringLiteral("4 quarta []"));

        // The current version is left alone.
        ASSERT_TRUE(AggiornamentoArchivio::aggiorna(l, esito, motivo));
        EXPECT_EQ(esito.versioneTrovata, VERSIONE_ARCHIVI);
        EXPECT_TRUE(esito.aggiunte.isEmpty());
    }
}

// An archive of the layout before the index of the purchases' protocols receives it, and its
// rows stay.
TEST(AggiornamentoArchivio, LaVersioneCinqueRiceveLIndiceDeiProtocolli)
{
    for (Motore motore : MOTORI) {
        const auto a = archivio(motore);
        SCOPED_TRACE(a->nome);
        RisponditoreScriptato nessunMessaggio;
        database_link &l = *a->link;
        esegui(l, QStringLiteral("INSERT INTO czelnor.partcapo (numreg, settore, protocollo) VALUES (1, 1, 7)"));
        esegui(l, QStringLiteral("DROP INDEX czelnor.partcapo_settore_protocollo"));
        // Only the index is missing and the version says 5, so the upgrade starts from an
        // intermediate layout instead of from 0.
        esegui(l, QStringLiteral("UPDATE czelnor.ids SET nextid = 5 WHERE tabella = 'versione'"));
        AggiornamentoArchivio::Esito esito;
        QString motivo;
        ASSERT_TRUE(AggiornamentoArchivio::aggiorna(l, esito, motivo)) << motivo.toStdString();
        EXPECT_EQ(esito.versioneTrovata, 5);
        // A single entry: what a version 5 archive already has is neither added again nor
        // reported.
        EXPECT_EQ(esito.aggiunte, QStringList{QStringLiteral("indice partcapo_settore_protocollo")});
        EXPECT_TRUE(haIndice(l, QStringLiteral("partcapo_settore_protocollo")));
        EXPECT_EQ(righeJournal(l), 1);
        EXPECT_EQ(AggiornamentoArchivio::leggiVersione(l), VERSIONE_ARCHIVI);
    }
}

TEST(AggiornamentoArchivio, TabellaEVersioneMancanti)
{
    for (Motore motore : MOTORI) {
        const auto a = archivio(motore);
        SCOPED_TRACE(a->nome);
        RisponditoreScriptato nessunMessaggio;
        database_link &l = *a->link;
        // Dropping a table takes its indexes along, which is why both the table and its index are
        // expected among the additions.
        esegui(l, QStringLiteral("DROP TABLE czelnor.speclifo"));
        esegui(l, QStringLiteral("DELETE FROM czelnor.ids WHERE tabella = 'versione'"));
        // A missing version row reads as 0, just like a stored 0, and so counts as the oldest
        // layout.
        ASSERT_EQ(AggiornamentoArchivio::leggiVersione(l), 0);
        AggiornamentoArchivio::Esito esito;
        QString motivo;
        ASSERT_TRUE(AggiornamentoArchivio::aggiorna(l, esito, motivo)) << motivo.toStdString();
        // Nothing else is listed although the version reads 0: additions depend on what is really
        // missing from the database, not on the version alone.
        EXPECT_EQ(esito.aggiunte,
                  (QStringList{QStringLiteral("tabella speclifo"), QStringLiteral("indice speclifo_dataagg")}));
        EXPECT_TRUE(haIndice(l, QStringLiteral("speclifo_dataagg")));
        // Naming three columns proves that the table came back with them; the result is not null
        // even though it has no rows.
        EXPECT_TRUE(l.eseguiquery2(QStringLiteral("SELECT dataagg, t4, c25 FROM czelnor.speclifo")) != nullptr);
        // The version row had been deleted, so the upgrade must be able to insert it and not
        // merely update it.
        EXPECT_EQ(AggiornamentoArchivio::leggiVersione(l), VERSIONE_ARCHIVI);
    }
}

struct Caso {
    // One way for the upgrade to fail; each is run on both engines.
    const char *nome;
    std::function<void(database_link &)> prepara;  // after the older layout
    const char *motivo;  // part of the cause
};

TEST(AggiornamentoArchivio, UnFallimentoLasciaLArchivioComEra)
{
    const Caso casi[] = {
        // The column is added, then the unique index cannot hold on the rows stored.
        {"indice univoco violato",
         partiDoppie,
         "anagcf_natclifo_codclifo"},
        // A newer program wrote it: nothing is touched.
        {"versione più recente",
         [](database_link &l) { esegui(l, QStringLiteral("UPDATE czelnor.ids SET nextid = 99 WHERE tabella = 'versione'")); },
         "più recente"},
    };
    for (Motore motore : MOTORI) {
        for (const Caso &c : casi) {
            // A new archive for each case, because the preparation of the previous one leaves its
            // database altered.
            const auto a = archivio(motore);
            SCOPED_TRACE(std::string(a->nome) + ": " + c.nome);
            RisponditoreScriptato nessunMessaggio;
            database_link &l = *a->link;
            rendiVecchio(l);
            // Comes after rendiVecchio, which sets the version to 0; in the other order the 99 of
            // the second case would be overwritten.
            c.prepara(l);
            // Read instead of written as a constant, because the cases differ: 0 for the violated
            // index, 99 for the newer version.
            const std::optional<int> prima = AggiornamentoArchivio::leggiVersione(l);
            AggiornamentoArchivio::Esito esito;
            QString motivo;
            EXPECT_FALSE(AggiornamentoArchivio::aggiorna(l, esito, motivo));
            // The expected text may hold accented letters, as in "più recente", hence the explicit
            // UTF-8 conversion.
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
            // In the first case the column had been added before the index failed, so its absence
            // shows that the rollback covers changes of layout too; both engines allow these in a
            // transaction.
            EXPECT_FALSE(haColonnaNuova(l));
            EXPECT_FALSE(haIndice(l, QStringLiteral("partcapo_diapertura")));
            // The three rows put in by rendiVecchio; the two duplicate parties are in another
            // table.
            EXPECT_EQ(righeJournal(l), 3);
            EXPECT_EQ(AggiornamentoArchivio::leggiVersione(l), prima);
            // The failed upgrade must also close its transaction, or later commands on the link
            // would run inside it.
            EXPECT_EQ(l.txnlevel(), 0);
        }
    }
}

} // namespace
} // namespace tavrin::test

#include "frame/core/database_link.h"
#include "frame/core/stringhe.h"
#include "schema/core/eliminazioneconto.h"
#include "testsupport/azienda/ambienteazienda.h"
#include "testsupport/core/risponditorescriptato.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrin;
using tavrin::test::AmbienteAzienda;
using tavrin::test::RisponditoreScriptato;

namespace {

// Another workstation writing a journal line while an account is being deleted: the check and
// the deletion are one write transaction, so the deletion waits for the line and then sees it.
TEST(EliminazioneConto, UnaScritturaDiUnAltraPostazioneVieneVista)
{
    const int attesa = database_link::attesaOccupatoMs;
    database_link::attesaOccupatoMs = 100;
    auto amb = std::make_unique<AmbienteAzienda>(2);
    ASSERT_TRUE(amb->valido());
    ASSERT_TRUE(amb->conto(QStringLiteral("101002"), QStringLiteral("Banca")));
    {
        QSqlDatabase altra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altrapostazione"));
        altra.setDatabaseName(amb->azienda.fileAzienda());
        ASSERT_TRUE(altra.open());
        QSqlQuery q(altra);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO partmovi (id_movi, numreg_id, contoalfa) VALUES (5, 5, '101002')")));
        RisponditoreScriptato avvisi;
        avvisi.poi(QStringLiteral("N"), msg(QStringLiteral("msg_archoccupato")));
        EXPECT_EQ(eliminaconto(QStringLiteral("101002")), EsitoEliminazione::Fallito);
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        QStringList usi;
        EXPECT_EQ(eliminaconto(QStringLiteral("101002"), &usi), EsitoEliminazione::Usato);
        EXPECT_EQ(usi, QStringList{QStringLiteral("scritture")});
        EXPECT_EQ(amb->leggi(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '101002'")).toInt(), 1);
        q.finish();
        altra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("altrapostazione"));
    amb.reset();
    database_link::attesaOccupatoMs = attesa;
}

// A check that cannot be made is never read as "not used": with an asset naming the account
// and the assets' query failing (a column renamed), the deletion is refused with the engine's
// message naming the table, and the account stays. The same for a query that fails on every
// other archive the check reads.
TEST(EliminazioneConto, UnControlloFallitoNonEliminaIlConto)
{
    struct Caso {
        const char *tabella;
        const char *colonna;
    };
    const Caso casi[] = {
        {"cespiti", "contoinde"}, {"partmovi", "contoalfa"}, {"conteser", "budganno"}, {"datigen", "optnum6"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tabella);
        auto amb = std::make_unique<AmbienteAzienda>(2);
        ASSERT_TRUE(amb->valido());
        ASSERT_TRUE(amb->conto(QStringLiteral("101002"), QStringLiteral("Banca")));
        ASSERT_TRUE(amb->esegui(QStringLiteral("INSERT INTO czelnor.cespiti (bene_id, contopatri) VALUES (1, '101002')")));
        ASSERT_TRUE(amb->esegui(QStringLiteral("ALTER TABLE czelnor.%1 RENAME COLUMN %2 TO rinominata")
                                    .arg(QString::fromLatin1(c.tabella), QString::fromLatin1(c.colonna))));
        RisponditoreScriptato avvisi;
        avvisi.poi(QStringLiteral("S"), QStringLiteral("czelnor.") + QString::fromLatin1(c.tabella));
        QStringList usi;
        EXPECT_EQ(eliminaconto(QStringLiteral("101002"), &usi), EsitoEliminazione::Fallito);
        EXPECT_TRUE(usi.isEmpty());
        EXPECT_EQ(amb->leggi(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '101002'")).toInt(), 1);
        EXPECT_EQ(odbzelnor->txnlevel(), 0);
        EXPECT_FALSE(odbzelnor->fallita());
    }
}

// With every check made, the asset that names the account keeps it.
TEST(EliminazioneConto, UnCespiteTieneIlConto)
{
    auto amb = std::make_unique<AmbienteAzienda>(2);
    ASSERT_TRUE(amb->valido());
    ASSERT_TRUE(amb->conto(QStringLiteral("101002"), QStringLiteral("Banca")));
    ASSERT_TRUE(amb->esegui(QStringLiteral("INSERT INTO czelnor.cespiti (bene_id, contopatri) VALUES (1, '101002')")));
    QStringList usi;
    EXPECT_EQ(eliminaconto(QStringLiteral("101002"), &usi), EsitoEliminazione::Usato);
    EXPECT_EQ(usi, QStringList{QStringLiteral("cespiti")});
    EXPECT_EQ(amb->leggi(QStringLiteral("SELECT count(*) FROM czelnor.pconti WHERE id = '101002'")).toInt(), 1);
}

} // namespace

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

} // namespace

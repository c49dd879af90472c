// Record-cursor saves on a PostgreSQL company when another workstation holds a row: the busy
// question, and a save that never leaves part of its rows written.
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/errori.h"
#include "frame/core/globali.h"
#include "frame/core/messaggi.h"
#include "frame/core/sc_conteser.h"
#include "frame/core/sc_ids.h"
#include "frame/core/stringhe.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/databaseprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Answers the busy question: first runs the action (another workstation ends its work), then
// gives the answer.
class RisponditoreOccupato : public RisponditoreAvvisi {
public:
    RisponditoreOccupato(QString risposta, std::function<void()> azione)
        : risposta_(std::move(risposta)), azione_(std::move(azione))
    {
        precedente_ = impostaRisponditore(this);
    }
    ~RisponditoreOccupato() override { impostaRisponditore(precedente_); }
    QString rispondi(const QString &testo, int, const QString &, bool) override
    {
        testi << testo;
        if (azione_)
            azione_();
        return risposta_;
    }
    QStringList testi;

private:
    QString risposta_;
    std::function<void()> azione_;
    RisponditoreAvvisi *precedente_ = nullptr;
};

class SalvataggioSulServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        ASSERT_TRUE(server.valido()) << qPrintable(server.errore());
        attesa = database_link::attesaOccupatoMs;
        database_link::attesaOccupatoMs = 300;
        mio = server.apriConAzienda();
        ASSERT_TRUE(mio->aperto());
        ASSERT_TRUE(mio->eseguicomando(
            "INSERT INTO czelnor.conteser (id_rec, id_anno, vocepianoc, budganno) VALUES "
            "(1, 2012, '101001', 10), (2, 2012, '101002', 20)"));
        altro = std::make_unique<database_link>();
        ASSERT_TRUE(altro->connettidatabase(QString(), false, true, server.servizio()));
        ASSERT_TRUE(creaOcursorid(mio.get()));
    }
    void TearDown() override
    {
        rilasciaOcursorid();
        altro.reset();
        mio.reset();
        database_link::attesaOccupatoMs = attesa;
    }
    double budget(int id)
    {
        return leggiValore(mio->connessioneSql(), "SELECT budganno FROM czelnor.conteser WHERE id_rec = ?", {id})
            .toDouble();
    }
    // The other workstation changes the second row and keeps its transaction open.
    void tieniLaRiga()
    {
        ASSERT_TRUE(altro->begintransaction());
        ASSERT_TRUE(altro->eseguicomando("UPDATE czelnor.conteser SET budganno = 99 WHERE id_rec = 2"));
    }

    DatabasePostgresProva server;
    int attesa = 0;
    std::unique_ptr<database_link> mio;
    std::unique_ptr<database_link> altro;
};

TEST_F(SalvataggioSulServer, OccupatoRifiutatoNonScriveNessunaRiga)
{
    auto c = CursoreVista::apri("W_CESER2");
    sc_conteser o;
    o.Init(mio.get(), c.get());
    o.multirecord = true;
    ASSERT_TRUE(o.leggirecord(0, 2012));
    ASSERT_EQ(c->righe(), 2);
    c->imposta(0, "budganno", 11);
    c->imposta(1, "budganno", 21);
    tieniLaRiga();
    {
        RisponditoreOccupato r("N", {});
        EXPECT_FALSE(o.salvarecord());
        ASSERT_EQ(r.testi.size(), 1);
        EXPECT_EQ(r.testi.first(), msg("msg_archoccupato"));
    }
    altro->rollback();
    EXPECT_EQ(mio->txnlevel(), 0);
    EXPECT_DOUBLE_EQ(budget(1), 10);
    EXPECT_DOUBLE_EQ(budget(2), 20);
    EXPECT_TRUE(o.datachanged());
}

TEST_F(SalvataggioSulServer, OccupatoRiprovatoScriveOgniRigaUnaVolta)
{
    auto c = CursoreVista::apri("W_CESER2");
    sc_conteser o;
    o.Init(mio.get(), c.get());
    o.multirecord = true;
    ASSERT_TRUE(o.leggirecord(0, 2012));
    c->imposta(0, "budganno", 11);
    c->imposta(1, "budganno", 21);
    const int primo = c->valore(0, "id_rec").toInt();
    tieniLaRiga();
    {
        // The other workstation commits while the question is open; the save then writes again
        // inside its own transaction.
        RisponditoreOccupato r("S", [&] { altro->commit(); });
        EXPECT_TRUE(o.salvarecord());
        EXPECT_EQ(r.testi.size(), 1);
    }
    EXPECT_DOUBLE_EQ(budget(primo), primo == 1 ? 11 : 21);
    EXPECT_DOUBLE_EQ(budget(3 - primo), primo == 1 ? 21 : 11);
    EXPECT_FALSE(o.datachanged());
}

TEST_F(SalvataggioSulServer, ImportiRelativiConLaRigaOccupata)
{
    sc_conteser o;
    o.Init(mio.get(), nullptr);
    tieniLaRiga();
    ImportiConteser i;
    i.darecompe = 1.5;
    {
        RisponditoreOccupato r("S", [&] { altro->commit(); });
        EXPECT_TRUE(o.aggiungiimporti(2012, "101002", i));
    }
    EXPECT_DOUBLE_EQ(budget(2), 99);  // the other workstation's change is kept
    EXPECT_DOUBLE_EQ(leggiValore(mio->connessioneSql(), "SELECT darecompe FROM czelnor.conteser WHERE id_rec = 2").toDouble(),
                     1.5);
}

} // namespace

// A re-read inside the caller's transaction that meets a table locked by another workstation:
// retried, it reads and the caller's transaction, with what it wrote before, is committed.
// Inside a transaction a busy read asks nothing while the lock is held: it fails, and the
// owner rolls back; the user action offers to do it again afterwards.
TEST_F(SalvataggioSulServer, RiletturaOccupataNellaTransazioneFallisceSenzaDomanda)
{
    auto c = CursoreVista::apri("W_CESER2");
    sc_conteser o;
    o.Init(mio.get(), c.get());
    o.multirecord = true;
    ASSERT_TRUE(mio->begintransaction());
    ASSERT_TRUE(mio->eseguicomando("UPDATE czelnor.ids SET nextid = 500 WHERE tabella = 'conteser'"));
    ASSERT_TRUE(altro->begintransaction());
    ASSERT_TRUE(altro->eseguicomando("LOCK TABLE czelnor.conteser IN ACCESS EXCLUSIVE MODE NOWAIT"));
    {
        RisponditoreOccupato r("S", {});
        EXPECT_FALSE(o.leggirecord(0, 2012));
        EXPECT_TRUE(erroreOccupato(mio->lasterror())) << mio->lasterror();
        EXPECT_TRUE(r.testi.isEmpty());
    }
    mio->rollback();
    EXPECT_EQ(mio->txnlevel(), 0);
    EXPECT_TRUE(altro->commit());
    EXPECT_NE(leggiValore(altro->connessioneSql(), "SELECT nextid FROM czelnor.ids WHERE tabella = 'conteser'").toInt(),
              500);
    // Outside a transaction the read is asked about and repeated.
    ASSERT_TRUE(altro->begintransaction());
    ASSERT_TRUE(altro->eseguicomando("LOCK TABLE czelnor.conteser IN ACCESS EXCLUSIVE MODE NOWAIT"));
    RisponditoreOccupato r("S", [&] { altro->commit(); });
    EXPECT_TRUE(o.leggirecord(0, 2012));
    EXPECT_EQ(r.testi.size(), 1);
    EXPECT_EQ(c->righe(), 2);
}

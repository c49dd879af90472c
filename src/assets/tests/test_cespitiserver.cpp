// The depreciation engine and the asset writes on a PostgreSQL company.
#include "assets/core/archiviocespiti.h"
#include "assets/core/elencocespiti.h"
#include "assets/core/registrocespiti.h"
#include "assets/core/motorecespiti.h"
#include "frame/core/arrayfissi.h"
#include "frame/core/cursorevista.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/numeri.h"
#include "frame/core/risultato.h"
#include "frame/core/sc_ids.h"
#include "frame/core/sc_tabelle.h"
#include "frame/core/servizi.h"
#include "schema/core/schema.h"
#include "schema/core/viste.h"
#include "testsupport/azienda/databaseprova.h"
#include "testsupport/core/risponditorescriptato.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Opens a PostgreSQL company for 2012 and points the program's globals at it, so the services run
// as they do in the application. What SetUp puts in globals must be undone in TearDown, because
// the next test in the same process starts from them.
class CespitiSulServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        registraSchema();
        registraViste();
        caricaarrays();
        ASSERT_TRUE(server.valido()) << qPrintable(server.errore());
        link = server.apriConAzienda(2, 2012);
        ASSERT_TRUE(link && link->aperto());
        ASSERT_TRUE(creaOcursorid(link.get()));
        // The global is a plain alias: ownership stays with link, so it holds good as long as link
        // does.
        odbzelnor = link.get();
        odatigen = new datigen;
        odatigen->esercur = 2012;
        odatigen->lasteserc = 2012;
        registraServiziCespiti();
        // The lira rate is the fixed conversion of 1,936.27 lire to the euro, stored inverted and
        // rounded to 15 decimals.
        arrayvaluta = Matrice{{QStringLiteral("Euro"), QStringLiteral("E."), 1.0, 2},
                              {QStringLiteral("Lira"), QStringLiteral("L."), arrotondaDecimali(1.0 / 1936.27, 15), 1}};
    }
    void TearDown() override
    {
        // The service table outlives the fixture, so its entries are emptied by hand; otherwise a
        // later test would still find this engine in them.
        servizi().pianoammto = nullptr;
        servizi().controllocespiti = nullptr;
        servizi().cespitiperbilan = nullptr;
        delete odatigen;
        odatigen = nullptr;
        // Cleared before link.reset() below, so that the global does not point at a destroyed
        // connection.
        odbzelnor = nullptr;
        rilasciaOcursorid();
        link.reset();
        caricaarrays();
    }
    // Goes through the SQL connection rather than a cursor, so it sees what is stored and not what
    // is still in a buffer.
    int conta(const char *sql) { return leggiValore(link->connessioneSql(), QString::fromLatin1(sql)).toInt(); }

    // Declared before link because members are destroyed in reverse order: the connection goes
    // first, then its database.
    DatabasePostgresProva server;
    std::unique_ptr<database_link> link;
};

} // namespace

// Of the three assets just the first counts: 20 % of 5,000.00 is 1,000.00. The second ended its
// plan in 2011 and the third was sold in 2011.
TEST_F(CespitiSulServer, QuoteNelleCifreSenzaSalvareIlPiano)
{
    RisponditoreScriptato avvisi;
    ASSERT_TRUE(link->eseguicomando(
        "INSERT INTO czelnor.cespiti (bene_id, b_descr, tipoamto, modif, perceff, percprimo, costo, dataacq, mesi, "
        "percambile, contopatri, contocosto, contofondo, contoinde, valutabene, eserfine, esercstop) VALUES "
        "(1, 'Uno', 1, 1, 20, 100, 5000, '2010-01-01', 12, 20, '101001', '301001', '201001', '301002', 2, 0, 0), "
        "(2, 'Finito', 1, 1, 20, 100, 5000, '2010-01-01', 12, 0, '101001', '301001', '201001', '', 2, 2011, 0), "
        "(3, 'Venduto', 2, 1, 20, 100, 5000, '2010-01-01', 12, 0, '101001', '301001', '', '', 2, 0, 0)"));
    ASSERT_TRUE(link->eseguicomando("UPDATE czelnor.cespiti SET datavend = '2011-05-05' WHERE bene_id = 3"));
    // A 2012 row left on the sold asset: it must not enter the figures, and it is the single row
    // counted at the end.
    ASSERT_TRUE(link->eseguicomando("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, quota) VALUES (1, 3, 2012, 1000)"));
    Risultato conti(QStringLiteral("conti"), {{QStringLiteral("id"), TipoColonna::Testo},
                                              {QStringLiteral("totcompe"), TipoColonna::Numero},
                                              {QStringLiteral("averecompe"), TipoColonna::Numero}});
    // cespitiperbilan writes its amounts into this cursor and refuses one that is read-only.
    conti.impostaModificabile(true);
    for (const char *id : {"101001", "201001", "301001", "301002"})
        conti.aggiungi({QString::fromLatin1(id), 0.0, 0.0});
    ASSERT_TRUE(odatigen->cespitiperbilan(conti, 2, 1));
    // Rows follow the order of the ids above: row 1 is the fund, which takes the quota as a credit
    // and as a negative balance.
    EXPECT_DOUBLE_EQ(conti.numero(1, 1), -1000);
    EXPECT_DOUBLE_EQ(conti.numero(1, 2), 1000);
    // With percambile 20, the quota of 1,000.00 splits into 800.00 on the cost account and 200.00
    // on the non-deductible one.
    EXPECT_DOUBLE_EQ(conti.numero(2, 1), 800);
    EXPECT_DOUBLE_EQ(conti.numero(3, 1), 200);
    // The asset account would move for a direct asset such as the third, so zero here also shows
    // that the sale kept it out.
    EXPECT_DOUBLE_EQ(conti.numero(0, 1), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 1);
}

// Takes a card through its whole life: filled in the buffer, planned, saved with its plan and
// deleted. At 25 % of 1,000.00 from January 2009 the plan is four rows of 250.00, 2009 to 2012.
TEST_F(CespitiSulServer, SchedaConPianoSalvataEdEliminata)
{
    RisponditoreScriptato avvisi;
    // The views are declared before the cursors built on them, so they are also destroyed after
    // them.
    const auto vc = CursoreVista::apri(QStringLiteral("W_CESPITI"));
    const auto vp = CursoreVista::apri(QStringLiteral("W_CESPMOVI"));
    const auto c = creasupercursor(link.get(), QStringLiteral("sc_cesp"), vc.get());
    const auto p = creasupercursor(link.get(), QStringLiteral("sc_movcesp"), vp.get());
    auto &cesp = *dynamic_cast<sc_cesp *>(c.get());
    auto &piano = *dynamic_cast<sc_movcesp *>(p.get());
    ASSERT_TRUE(cesp.leggirecord(0, 0));
    ASSERT_TRUE(cesp.nuovorecord());
    // The fields are set on the view cursor that cesp was created on, which is how pianoammto
    // finds them without a save.
    vc->imposta(QStringLiteral("modif"), 1);
    vc->imposta(QStringLiteral("tipoamto"), 1);
    vc->imposta(QStringLiteral("perceff"), 25.0);
    vc->imposta(QStringLiteral("percprimo"), 100.0);
    vc->imposta(QStringLiteral("costo"), 1000.0);
    vc->imposta(QStringLiteral("mesi"), 12.0);
    vc->imposta(QStringLiteral("valutabene"), 2);
    vc->imposta(QStringLiteral("dataacq"), QDate(2009, 1, 1));
    const EsitoPianoAmmto e = odatigen->pianoammto(1, cesp, piano, 0, true, 2009);
    ASSERT_TRUE(e.completo);
    EXPECT_EQ(e.annofine, 0);  // the fund reaches the base in the current year itself
    ASSERT_TRUE(registracespite(cesp, piano));
    // A row computed in the buffer carries id_mov 0, so saving has to give each of the four its
    // own number; the next line rules out repeats.
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov WHERE id_mov > 0"), 4);
    EXPECT_EQ(conta("SELECT count(DISTINCT id_mov) FROM czelnor.benimov"), 4);
    EXPECT_EQ(conta("SELECT eserfine FROM czelnor.cespiti"), 0);
    // Deleting the card must take its plan rows along, or they would stay behind without an asset.
    ASSERT_TRUE(eliminacespite(cesp, piano));
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.cespiti"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM czelnor.benimov"), 0);
}

TEST_F(CespitiSulServer, ElencoRicercheERegistro)
{
    RisponditoreScriptato avvisi;
    // The second card lacks the purchase date, the accounts and an account for its 50 %
    // non-deductible share; the third is bought after 2012.
    ASSERT_TRUE(link->eseguicomando(
        "INSERT INTO czelnor.cespiti (bene_id, b_descr, codcateg, tipoamto, modif, perceff, percprimo, costo, dataacq, "
        "mesi, contopatri, contofondo, contocosto, valutabene, percambile) VALUES "
        "(1, 'Élite 100% laser', 'UFF', 1, 1, 20, 100, 1000, '2011-01-01', 12, '101001', '201001', '301001', 2, 0), "
        "(2, 'Sedia_rossa', 'MOB', 1, 1, 20, 100, 500, '', 12, '', '', '', 2, 50), "
        "(3, 'Auto', 'AUT', 1, 1, 25, 100, 9000, '2013-02-01', 12, '101001', '201001', '301001', 2, 0)"));
    ASSERT_TRUE(link->eseguicomando("INSERT INTO czelnor.benimov (id_mov, id_bene, eserc, quota, fondo) VALUES "
                                    "(1, 1, 2011, 200, 200), (2, 1, 2012, 200, 400)"));
    const auto descr = [](const Risultato &r) {
        QStringList d;
        for (int i = 0; i < r.righe(); ++i)
            d << r.valore(i, QStringLiteral("b_descr")).toString().trimmed();
        return d;
    };
    EsitoElenco esito = EsitoElenco::Errore;
    // Listed as of the end of 2012: the car bought in February 2013 drops out, while the card with
    // no date stays.
    auto r = elencocespiti(false, {}, QDate(2012, 12, 31), esito);
    ASSERT_TRUE(r);
    EXPECT_EQ(descr(*r), (QStringList{"Élite 100% laser", "Sedia_rossa"}));
    // The searches cover an accented capital typed in lower case and the LIKE characters % and _,
    // with two of the texts found in the middle of the description.
    for (const auto &[testo, atteso] : {std::pair{"élite", "Élite 100% laser"}, std::pair{"0%", "Élite 100% laser"},
                                        std::pair{"a_r", "Sedia_rossa"}}) {
        r = elencocespiti(true, {1, 1, QString::fromUtf8(testo)}, QDate(), esito);
        ASSERT_TRUE(r);
        EXPECT_EQ(descr(*r), QStringList{QString::fromUtf8(atteso)}) << testo;
    }
    const auto difettose = schededifettose();
    ASSERT_TRUE(difettose);
    EXPECT_EQ(descr(*difettose), QStringList{"Sedia_rossa"});
    const auto registro = registrocespiti({2011, 2012, 6, 2012});
    ASSERT_TRUE(registro);
    ASSERT_EQ(registro->righe(), 10);
    // The first asset has percambile 0, so its 2011 quota of 200.00 is deductible in full; for
    // 2012 six months of twelve leave 100.00.
    EXPECT_DOUBLE_EQ(registro->valore(0, QStringLiteral("quotaded")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(registro->valore(5, QStringLiteral("quota")).toDouble(), 100);  // 2012 at six months
}

// The demo office's fixed assets: made with the demo, printed in the register of its year and
// depreciated by its year-end closing.
#include "assets/core/motorecespiti.h"
#include "assets/core/registrocespiti.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/risultato.h"
#include "frame/core/servizi.h"
#include "journal/core/chiusuraesercizio.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrin;
using tavrin::test::RisponditoreScriptato;

namespace {

constexpr int ANNO = 2012;

class CespitiDemo : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        registraServiziCespiti();
        ASSERT_TRUE(demo_.apri(GetParam(), ANNO));
        odatigen->lasteserc = ANNO + 1;
        odatigen->caricadatigen();
        odatigen->puntaesercizio(ANNO);
    }
    void TearDown() override { ritiraServiziCespiti(); }
    std::unique_ptr<Risultato> query(const char *sql, const QVariantList &v = {})
    {
        return odbzelnor->eseguiquery2(QString::fromLatin1(sql), v);
    }
    test::AziendaDemoCorrente demo_;
};

TEST_P(CespitiDemo, BeniConCategoriaPianoRegistroEQuoteDiChiusura)
{
    // Three assets bought before the year, each with its category and a plan through the year.
    const auto beni = query("SELECT c.bene_id, c.codcateg, c.percambile, c.contoinde, count(m.id_mov), max(m.eserc), "
                            "min(m.eserc), k.acquisto FROM czelnor.cespiti c JOIN czelnor.catbeni k ON k.codcat = c.codcateg "
                            "JOIN czelnor.benimov m ON m.id_bene = c.bene_id GROUP BY c.bene_id, c.codcateg, c.percambile, "
                            "c.contoinde, k.acquisto ORDER BY c.bene_id");
    ASSERT_TRUE(beni);
    ASSERT_EQ(beni->righe(), 3);
    for (int i = 0; i < beni->righe(); ++i) {
        EXPECT_EQ(beni->intero(i, 5), ANNO) << i;
        EXPECT_LT(beni->intero(i, 6), ANNO) << i;
        EXPECT_EQ(beni->intero(i, 4), ANNO - beni->intero(i, 6) + 1) << i;
    }
    // The car's cost is mostly non-deductible, on its own cost account.
    EXPECT_EQ(beni->testo(2, 1).trimmed(), QStringLiteral("AUTO"));
    EXPECT_DOUBLE_EQ(beni->numero(2, 2), 80.0);
    EXPECT_EQ(beni->testo(2, 3).trimmed(), QStringLiteral("302002"));
    // Every account of the cards is in the chart with its totals row of the year.
    const auto conti = query("SELECT count(*) FROM czelnor.catbeni k, czelnor.pconti p WHERE p.id IN (k.acquisto, k.fondo, "
                             "k.costoded, k.costoinde) AND EXISTS (SELECT 1 FROM czelnor.conteser e WHERE e.vocepianoc = p.id "
                             "AND e.id_anno = ?)",
                             {ANNO});
    ASSERT_TRUE(conti);
    EXPECT_EQ(conti->intero(0, 0), 3 * 3 + 1);

    RisponditoreScriptato avvisi;  // nothing is shown
    const auto registro = registrocespiti(PeriodoRegistro{ANNO, ANNO, 12, ANNO});
    ASSERT_TRUE(registro);
    EXPECT_GE(registro->righe(), 3 + 3 + 3);
    EXPECT_TRUE(avvisi.visti().isEmpty());

    // The closing posts each asset's quota of the year: the fund against the costs.
    const auto piano = query("SELECT sum(quota) FROM czelnor.benimov WHERE eserc = ?", {ANNO});
    ASSERT_TRUE(piano);
    const double attese = piano->numero(0, 0);
    // Computer 2,400.00 at 20 %, furniture 6,800.00 at 12 %, car 32,000.00 at 25 %, each at full rate.
    EXPECT_NEAR(attese, 480 + 816 + 8000, 0.001);
    avvisi.poi(QStringLiteral("S"), QStringLiteral("Confermi la chiusura contabile dell'esercizio 2012?"))
        .poi(QStringLiteral("S"), QStringLiteral("cespiti"));
    ASSERT_TRUE(chiusuraEsercizio(QDate(ANNO + 1, 3, 1)));
    const auto quote = query("SELECT count(DISTINCT c.numreg), sum(CASE WHEN m.dareavere = 'A' THEN m.importo ELSE 0 END), "
                             "sum(CASE WHEN m.contoalfa = '302002' THEN m.importo ELSE 0 END) FROM czelnor.partcapo c "
                             "JOIN czelnor.partmovi m ON m.numreg_id = c.numreg WHERE c.causale LIKE 'Quota amm.to cespite:%'");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->intero(0, 0), 3);
    EXPECT_NEAR(quote->numero(0, 1), attese, 0.005 * 3);
    EXPECT_NEAR(quote->numero(0, 2), 8000 * 0.8, 0.001);  // the car's non-deductible share
    const auto fermi = query("SELECT count(*) FROM czelnor.cespiti WHERE esercstop = ?", {ANNO});
    ASSERT_TRUE(fermi);
    EXPECT_EQ(fermi->intero(0, 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Motori, CespitiDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motore> &i) {
                             return std::string(i.param == Motore::SQLite ? "SQLite" : "PostgreSQL");
                         });

} // namespace

// The statements and the reconciliation on the demo company's year, on both engines: every
// party of both kinds is read from the registry, the closing balances add up to the balance of
// the control account, and the reconciliation's fee and VAT sums to the lines on their accounts.
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/motore.h"
#include "frame/core/risultato.h"
#include "fiscal/tests/righeflusso.h"
#include "prints/core/quadratura.h"
#include "prints/core/situazioniclifo.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

const int ANNO = 2012;

qint64 cent(double v) { return qRound64(v * 100); }

class SituazioniDemoMotori : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override { ASSERT_TRUE(demo_.apri(GetParam(), ANNO)); }
    static QString impostazione(const char *nome)
    {
        return odatigen->impostazione(QString::fromLatin1(nome)).toString().trimmed();
    }
    // The plain sum of a query's first column.
    static double somma(const QString &sql, const QVariantList &valori)
    {
        const auto r = odbzelnor->eseguiquery2(sql, valori);
        EXPECT_TRUE(r);
        return r && r->righe() ? r->numero(0, 0) : 0;
    }
    AziendaDemoCorrente demo_;
    // The general statement of the kind (4 suppliers, 5 customers) from `da` to the year's end.
    static RichiestaSituazioni generale(int tipo, const QDate &da)
    {
        RichiestaSituazioni r;
        r.tipo = tipo;
        r.modo = 2;
        r.da = da;
        r.a = QDate(ANNO, 12, 31);
        r.conto = impostazione(tipo == 4 ? "contoforn" : "contocli");
        r.valuta = 2;
        return r;
    }
    RisponditoreScriptato avvisi;
};

TEST_P(SituazioniDemoMotori, ISaldiQuadranoColContoDiControllo)
{
    for (int tipo : {4, 5}) {
        SCOPED_TRACE(tipo);
        const RichiestaSituazioni r = generale(tipo, QDate(ANNO, 1, 1));
        const auto s = situazioniclifo(r);
        ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate);
        EXPECT_EQ(s.ignorate, 0);
        EXPECT_GE(s.soggetti, 3);
        const double saldo = somma(QStringLiteral("SELECT SUM(CASE WHEN m.dareavere = 'D' THEN m.importo ELSE -m.importo END) "
                                                  "FROM czelnor.partmovi m JOIN czelnor.partcapo c ON c.numreg = m.numreg_id "
                                                  "WHERE m.contoalfa = ? AND c.settore = ? AND c.codcliforn <> 0 "
                                                  "AND c.datareg <= ?"),
                                   {r.conto, tipo == 4 ? 1 : 2, r.a});
        EXPECT_NE(cent(saldo), 0);
        EXPECT_EQ(cent(s.saldo), cent(saldo));
        EXPECT_EQ(cent(s.dare - s.avere + s.aperture), cent(saldo));
    }
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

// The print's reading with runs smaller than a party's lines and than a day's: the parties in
// stretches of days and of entries give the rows of the statement read whole, on both engines.
TEST_P(SituazioniDemoMotori, LettaATrattiDaLeRigheDellaSituazioneIntera)
{
    for (int tipo : {4, 5}) {
        for (int blocco : {4, 25}) {
            const QString caso = QStringLiteral("tipo %1, righe %2: ").arg(tipo).arg(blocco);
            const RichiestaSituazioni r = generale(tipo, QDate(ANNO, 3, 1));
            const auto intera = situazioniclifo(r);
            ASSERT_EQ(intera.esito, EsitoSituazioni::Calcolate) << qPrintable(caso);
            FlussoSituazioni flusso(r, blocco);
            const auto s = flusso.leggi();
            ASSERT_EQ(s.esito, EsitoSituazioni::Calcolate) << qPrintable(caso);
            EXPECT_EQ(cent(s.aperture), cent(intera.aperture)) << qPrintable(caso);
            EXPECT_EQ(cent(s.saldo), cent(intera.saldo)) << qPrintable(caso);
            EXPECT_EQ(s.soggetti, intera.soggetti) << qPrintable(caso);
            int letti = 0;
            stesseRighe(flusso, *intera.righe, caso, &letti);
            // More runs than parties: the parties were read in stretches.
            EXPECT_GT(letti, intera.soggetti) << qPrintable(caso);
        }
    }
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

TEST_P(SituazioniDemoMotori, LaQuadraturaSommaLeRigheDeiConti)
{
    RichiestaQuadratura r;
    r.tipo = 1;
    r.da = QDate(ANNO, 1, 1);
    r.a = QDate(ANNO, 12, 31);
    r.conti = contiImpostazioni().value();
    const auto q = quadratura(r);
    ASSERT_EQ(q.esito, EsitoQuadratura::Calcolata);
    const QString righe = QStringLiteral("SELECT SUM(m.importo) FROM czelnor.partmovi m JOIN czelnor.partcapo c "
                                         "ON c.numreg = m.numreg_id WHERE c.settore = 2 AND c.codspesa > 1 AND c.tipo = 0 "
                                         "AND c.datareg >= ? AND c.datareg <= ? AND m.contoalfa = ?");
    EXPECT_EQ(cent(q.righe->somma(QStringLiteral("lnconrit"))), cent(somma(righe, {r.da, r.a, impostazione("rconrit")})));
    EXPECT_EQ(cent(q.righe->somma(QStringLiteral("lntotiva"))), cent(somma(righe, {r.da, r.a, impostazione("ivaven")})));
    EXPECT_GT(q.righe->somma(QStringLiteral("lnconrit")), 0);
    const auto documenti = odbzelnor->eseguiquery2(
        QStringLiteral("SELECT COUNT(*) FROM czelnor.partcapo WHERE settore = 2 AND codspesa > 1 AND tipo = 0 "
                       "AND datareg >= ? AND datareg <= ?"),
        {r.da, r.a});
    ASSERT_TRUE(documenti);
    EXPECT_EQ(q.righe->righe(), int(documenti->intero(0, 0)));
    r.tipo = 2;
    const auto incassi = quadratura(r);
    ASSERT_EQ(incassi.esito, EsitoQuadratura::Calcolata);
    EXPECT_GT(incassi.righe->righe(), 0);
    EXPECT_TRUE(avvisi.visti().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motori, SituazioniDemoMotori, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace

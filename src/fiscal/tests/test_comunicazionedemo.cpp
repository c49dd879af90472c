// The annual VAT communication of the demo company against its annual settlement, on both
// engines, with two deferred-VAT invoices of 1,000.00 + 220.00 added through the engine: one
// issued and collected in 2012, one issued in 2012 and collected in 2013. The tax of each
// counts in the year of its collection, in both figures.
#include "fiscal/core/liquidazioni.h"
#include "fiscal/core/registriiva.h"
#include "frame/core/arrayazienda.h"
#include "frame/core/database_link.h"
#include "frame/core/datigen.h"
#include "frame/core/errori.h"
#include "journal/core/pagamentopartita.h"
#include "journal/core/salvapartita.h"
#include "library/core/importi.h"
#include "library/core/partita.h"
#include "testsupport/core/risponditorescriptato.h"
#include "testsupport/demo/aziendademo.h"
#include "testsupport/libro/libroprova.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

struct Figure {
    DatiComunicazione comunicazione;
    Liquidazione annuale;
};

class ComunicazioneDemo : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.apri(GetParam(), 2012));
        const auto codici = odbzelnor->eseguiquery2(QStringLiteral("SELECT * FROM czelnor.fcodiva ORDER BY id_codiva"));
        ASSERT_TRUE(codici);
        costruisciarraycodiva(*codici);
        odatigen->lasteserc = 2013;  // the demo's next year, for the collection made in it
        const auto cliente =
            odbzelnor->eseguiquery2(QStringLiteral("SELECT min(codclifo) FROM czelnor.anagcf WHERE natclifo = 1"));
        ASSERT_TRUE(cliente && cliente->righe() == 1);
        codiceCliente = int(cliente->intero(0, 0));
        ASSERT_GT(codiceCliente, 0);
    }

    // The communication and the annual settlement of the year, as the fiscal print computes them.
    static Figure figure(int anno)
    {
        const ImpostazioniRegistro imp = impostazioniRegistro().value();
        ParametriLiquidazione p;
        p.data_da = QDate(anno, 1, 1);
        p.data_a = QDate(anno, 12, 31);
        p.valuta = VALUTA_EURO;
        p.ivaven = imp.ivaven;
        p.ivaacq = imp.ivaacq;
        p.optconto1 = imp.optconto1;
        Figure f;
        p.tipo = TipoLiquidazione::Comunicazione;
        const auto righe = selezioneLiquidazione(*odbzelnor, p.tipo, anno, p.data_a);
        EXPECT_TRUE(righe);
        f.comunicazione = calcolaComunicazione(righe.value_or(QList<RigaLiquidazione>{}), p);
        p.tipo = TipoLiquidazione::Annuale;
        const auto tutte = selezioneLiquidazione(*odbzelnor, p.tipo, anno, p.data_a);
        EXPECT_TRUE(tutte);
        f.annuale = calcolaLiquidazione(tutte.value_or(QList<RigaLiquidazione>{}), p);
        return f;
    }

    // A fee of 1,000.00 with 220.00 of deferred VAT, the year's next invoice, registered on
    // `data`, collected whole on `incasso`.
    void fatturaIncassata(const QDate &data, const QDate &incasso)
    {
        const QString numero =
            QString::number(odatigen->datiesercizio.valore(0, QStringLiteral("ctfattven")).toInt() + 1);
        const QString iva22 = QStringLiteral("22");
        Partita p;
        TestataPartita &t = p.testata;
        t.datareg = data;
        t.settore = SETTORE_VENDITE;
        t.codspesa = CODSPESA_FATTURA;
        t.valuta = VALUTA_EURO;
        t.valutaorig = VALUTA_EURO;
        t.causale = QStringLiteral("Onorari con IVA ad esigibilità differita");
        t.codocum = numero;
        t.datadocum = data;
        t.codcliforn = codiceCliente;
        t.denom = QStringLiteral("Cliente pubblico");
        t.importot = 1220;
        p.righe << LibroProva::riga(QStringLiteral("102001"), QStringLiteral("D"), 1220)
                << LibroProva::riga(QStringLiteral("401001"), QStringLiteral("A"), 1000, iva22, NATURA_IVA_SOSPESA)
                << LibroProva::riga(QStringLiteral("201007"), QStringLiteral("A"), 220, iva22, NATURA_IVA_SOSPESA);
        RisponditoreScriptato avvisi;
        avvisi.accettaTutto();
        const auto visti = [&avvisi] {
            QStringList testi;
            for (const AvvisoVisto &a : avvisi.visti())
                testi << a.testo;
            return testi.join(QLatin1Char('\n')).toStdString();
        };
        ASSERT_TRUE(scrivipartita(p).registrata) << qPrintable(numero) << " " << visti() << " "
                                                  << ultimoErrore().messaggio.toStdString();
        DatiPagamento d;
        d.data = incasso;
        d.importo = 1220;
        d.dovuto = 1220;
        d.conto = QStringLiteral("101002");
        const EsitoPagamento e = creascritpag(PAGAMENTO_INCASSO, p, d);
        ASSERT_TRUE(e.registrato) << qPrintable(numero) << " " << visti();
        const auto attivazione = odbzelnor->eseguiquery2(
            QStringLiteral("SELECT tipofatven, datareg FROM czelnor.partcapo WHERE numreg = ?"), {e.numregPagamento});
        ASSERT_TRUE(attivazione && attivazione->righe() == 1);
        EXPECT_EQ(attivazione->intero(0, 0), TIPOFATVEN_ATTIVAZIONE_IVA);
        EXPECT_EQ(attivazione->data(0, 1), incasso);
    }

    AziendaDemoCorrente demo;
    int codiceCliente = 0;
};

TEST_P(ComunicazioneDemo, LIvaDifferitaContaNellAnnoDellIncassoComeNellaLiquidazione)
{
    // The demo as shipped: both figures agree.
    const Figure prima = figure(2012);
    EXPECT_NEAR(prima.comunicazione.vp7_1, 36834.42, 0.005);
    EXPECT_NEAR(prima.annuale.ivaPeriodo, 36834.42, 0.005);

    // After the demo's last invoice, of 24 December.
    fatturaIncassata(QDate(2012, 12, 27), QDate(2012, 12, 28));
    fatturaIncassata(QDate(2012, 12, 28), QDate(2013, 1, 15));

    // 2012: the invoice collected in the year adds its 1,000.00 and 220.00; the one collected in
    // 2013 adds nothing.
    const Figure anno = figure(2012);
    const DatiComunicazione &c = anno.comunicazione;
    EXPECT_NEAR(c.vp1_1, prima.comunicazione.vp1_1 + 1000, 0.005);
    EXPECT_NEAR(c.vp5, prima.comunicazione.vp5 + 220, 0.005);
    EXPECT_NEAR(c.vp7_2, prima.comunicazione.vp7_2, 0.005);
    EXPECT_NEAR(c.vp7_1, 37054.42, 0.005);
    EXPECT_NEAR(anno.annuale.ivaPeriodo, 37054.42, 0.005);
    EXPECT_NEAR(c.vp5, anno.annuale.ivaVendite, 0.005);

    // 2013: only the collection of the invoice of 2012.
    const Figure seguente = figure(2013);
    const DatiComunicazione &s = seguente.comunicazione;
    EXPECT_NEAR(s.vp1_1, 1000, 0.005);
    EXPECT_NEAR(s.vp5, 220, 0.005);
    EXPECT_NEAR(s.vp7_2, 0, 0.005);
    EXPECT_NEAR(s.vp7_1, 220, 0.005);
    EXPECT_NEAR(s.vp8_2, 0, 0.005);
    EXPECT_NEAR(seguente.annuale.ivaPeriodo, 220, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Motori, ComunicazioneDemo, ::testing::Values(Motore::SQLite, Motore::PostgreSQL),
                         [](const auto &parametro) { return parametro.param == Motore::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
